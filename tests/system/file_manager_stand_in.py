#!/usr/bin/python3
"""Stand-in for the desktop's file manager on a private session bus.

Runs on the system Python, which has the GObject bindings (python3-gi).
Owns org.freedesktop.FileManager1, appends every ShowItems call to the file
named by $LUMORA_SHOW_ITEMS_RECORD as one JSON line, and serves while it runs
the command given as its arguments; exits with that command's status.

    dbus-run-session -- file_manager_stand_in.py COMMAND [ARG]...
"""

import json
import os
import sys
import tempfile

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowItems">
      <arg type="as" name="uris" direction="in"/>
      <arg type="s" name="startup_id" direction="in"/>
    </method>
  </interface>
</node>
"""


def main():
    command = sys.argv[1:]
    if not command:
        sys.exit(__doc__)
    record_dir = tempfile.mkdtemp(prefix="show-items-")
    record = os.path.join(record_dir, "calls.jsonl")
    os.environ["LUMORA_SHOW_ITEMS_RECORD"] = record

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        uris, startup_id = parameters.unpack()
        with open(record, "a") as calls:
            calls.write(json.dumps({"uris": uris, "startup_id": startup_id}) + "\n")
        invocation.return_value(None)

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    bus.register_object("/org/freedesktop/FileManager1", node.interfaces[0], on_call, None, None)
    owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                          GLib.Variant("(su)", ("org.freedesktop.FileManager1", 4)), GLib.VariantType("(u)"),
                          Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
    if owned != 1:
        sys.exit("the name org.freedesktop.FileManager1 is taken on this bus")

    loop = GLib.MainLoop()
    child = Gio.Subprocess.new(command, Gio.SubprocessFlags.NONE)
    child.wait_async(None, lambda process, result: loop.quit())
    loop.run()
    os.unlink(record) if os.path.exists(record) else None
    os.rmdir(record_dir)
    sys.exit(child.get_exit_status() if child.get_if_exited() else 1)


if __name__ == "__main__":
    main()
