"""The Debian package made from a build directory: its checks (lintian, the
desktop entry, the AppStream metainfo), its contents, and a real install on
this machine, a run of the installed client and a clean removal.

Run by scripts/test-package.sh, as root, after the build directory's own tests.
"""

import configparser
import os
import pathlib
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "e2e"))

from harness import (BUILD_DIR, IDENTIFIER, INSTANCE_SOCKET, ClientTestCase, window_property)  # noqa: E402

PACKAGE = "lumora"
ICON_SIZES = (32, 128, 256)
EXPECTED_FILES = {
    "/usr/bin/lumora",
    f"/usr/share/applications/{IDENTIFIER}.desktop",
    f"/usr/share/metainfo/{IDENTIFIER}.metainfo.xml",
    "/usr/share/man/man1/lumora.1.gz",
    "/usr/share/doc/lumora/copyright",
    "/usr/share/doc/lumora/changelog.gz",
    *(f"/usr/share/icons/hicolor/{size}x{size}/apps/{IDENTIFIER}.png" for size in ICON_SIZES),
}
APT = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=300"]


def run(*command, check=True):
    result = subprocess.run(command, capture_output=True, text=True, timeout=600)
    if check and result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result


def build_package():
    """Runs CPack in the build directory and returns the package's path."""
    run("cpack", "-G", "DEB", "-B", str(BUILD_DIR / "package"), "--config", str(BUILD_DIR / "CPackConfig.cmake"))
    packages = sorted((BUILD_DIR / "package").glob(f"{PACKAGE}_*.deb"))
    if len(packages) != 1:
        raise AssertionError(f"expected one package, found {packages}")
    return packages[0]


def package_contents(deb):
    """The absolute paths of the package's files and directories."""
    listing = run("dpkg-deb", "--contents", str(deb)).stdout
    return {line.split(None, 5)[5].split(" -> ")[0].lstrip(".").rstrip("/") or "/" for line in listing.splitlines()}


def installed():
    return run("dpkg-query", "-W", "-f=${db:Status-Status}", PACKAGE, check=False).stdout == "installed"


def png_size(path):
    with open(path, "rb") as png:
        header = png.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path} is not a PNG")
    return struct.unpack(">II", header[16:24])


def desktop_entry(path):
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path)
    return entry["Desktop Entry"]


class PackageTest(ClientTestCase):

    @classmethod
    def setUpClass(cls):
        cls.deb = build_package()
        super().setUpClass()

    def test_package_passes_the_debian_checks(self):
        # lintian fails on errors; its warnings go to the log for whoever reads it.
        result = run("lintian", "--fail-on", "error", "--no-tag-display-limit", str(self.deb), check=False)
        print(result.stdout, file=sys.stderr)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

        staged = BUILD_DIR / "packaging"
        run("desktop-file-validate", str(staged / f"{IDENTIFIER}.desktop"))
        run("appstreamcli", "validate", "--no-net", "--explain", str(staged / f"{IDENTIFIER}.metainfo.xml"))

    def test_package_declares_what_the_client_runs(self):
        fields = {name: run("dpkg-deb", "--field", str(self.deb), name).stdout.strip()
                  for name in ("Package", "Version", "Architecture", "Depends")}
        self.assertEqual((fields["Package"], fields["Version"]), (PACKAGE, "1.0.0"))
        self.assertEqual(self.deb.name, f"{PACKAGE}_1.0.0_{fields['Architecture']}.deb")
        depends = {alternative.split()[0] for alternative in fields["Depends"].replace("|", ",").split(",")}
        # The engine and the toolkit come from the binary's links; the launchers the opener runs are named.
        for needed in ("libwebkit2gtk-4.1-0", "libgtk-3-0", "libc6", "xdg-utils", "libgtk-3-bin"):
            self.assertIn(needed, depends)

    def test_package_holds_the_client_its_entry_and_icons_drawn_from_one_image(self):
        contents = package_contents(self.deb)
        self.assertTrue(EXPECTED_FILES <= contents, f"missing: {EXPECTED_FILES - contents}")

        entry = desktop_entry(BUILD_DIR / "packaging" / f"{IDENTIFIER}.desktop")
        self.assertEqual((entry["Name"], entry["Exec"], entry["Icon"], entry["StartupWMClass"]),
                         ("Lumora", "lumora", IDENTIFIER, IDENTIFIER))
        for size in ICON_SIZES:
            self.assertEqual(png_size(BUILD_DIR / "generated" / "icons" / f"{size}x{size}.png"), (size, size))

    def test_installed_client_runs_and_removes_cleanly(self):
        if os.geteuid() != 0:
            self.skipTest("installing a package needs root")
        if installed():
            run(*APT, "remove", "--purge", PACKAGE)
        contents = package_contents(self.deb)
        existed_before = {path for path in contents if os.path.lexists(path)}

        run(*APT, "install", str(self.deb))
        self.addCleanup(lambda: installed() and run(*APT, "remove", "--purge", PACKAGE))
        self.assertTrue(installed())
        for size in ICON_SIZES:
            icon = f"/usr/share/icons/hicolor/{size}x{size}/apps/{IDENTIFIER}.png"
            self.assertEqual(png_size(icon), (size, size))

        # The installed client on the stand-in site: its window's class is the entry's StartupWMClass.
        entry = desktop_entry(f"/usr/share/applications/{IDENTIFIER}.desktop")
        client = self.start_client(name="/usr/bin/" + entry["Exec"].split()[0])
        self.site.wait_for_report("load")
        window = client.main_window()
        self.assertEqual(window_property(self.display, window, "WM_CLASS").strip(),
                         f'WM_CLASS(STRING) = "{IDENTIFIER}", "{entry["StartupWMClass"]}"')
        client.close_window(window)
        self.assertEqual(client.wait(), 0)
        self.assertFalse(INSTANCE_SOCKET.exists())

        run(*APT, "remove", "--purge", PACKAGE)
        self.assertFalse(installed())
        left = sorted(path for path in contents - existed_before if os.path.lexists(path))
        self.assertEqual(left, [], "files the package left behind")


if __name__ == "__main__":
    unittest.main()
