#!/usr/bin/python3
"""A drag source for the end-to-end tests: a small GTK window whose button
offers the given files as a text/uri-list drag, as a file manager does.

    drag_source.py FILE...

It prints "ready" once its window is shown and "data" whenever a drop target
asks for the files; it runs until it is killed.
"""

import pathlib
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

URIS = [pathlib.Path(name).resolve().as_uri() for name in sys.argv[1:]]


def on_drag_data_get(widget, context, data, info, time):
    data.set_uris(URIS)
    print("data", flush=True)


window = Gtk.Window(title="drag source")
window.set_default_size(200, 200)
window.move(0, 0)
button = Gtk.Button(label="files")
button.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
button.drag_source_add_uri_targets()
button.connect("drag-data-get", on_drag_data_get)
window.add(button)
window.connect("destroy", Gtk.main_quit)
window.show_all()
print("ready", flush=True)
Gtk.main()
