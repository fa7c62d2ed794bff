#!/usr/bin/python3
"""Stand-in for a desktop panel's StatusNotifierWatcher on a private session bus.

Runs on the system Python, which has the GObject bindings (python3-gi), on the
bus of $DBUS_SESSION_BUS_ADDRESS. Owns org.kde.StatusNotifierWatcher, takes
every item's registration and answers that a host (a panel) is there, so
AppIndicator registers its items as it would on a real desktop. Reads one JSON
request a line from standard input and answers each with one JSON line:

    {"op": "items"}                       registered items, [[bus name, object path], ...]
    {"op": "get", "item": [name, path], "property": "Title"}
                                          a property of the item, or {"error": ...}
    {"op": "call", "item": [name, path], "method": "Scroll", "signature": "(is)", "args": [1, "vertical"]}
    {"op": "menu", "item": [name, path]}  the labels of the item's exported menu, in order

It prints {"ready": true} once it owns the name, and ends with its input.
"""

import json
import sys

from gi.repository import Gio, GLib

WATCHER = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" name="service" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" name="service" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""
ITEM = "org.kde.StatusNotifierItem"


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    items = []

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        if method == "RegisterStatusNotifierItem":
            service = parameters.unpack()[0]
            item = [sender, service] if service.startswith("/") else [service, "/StatusNotifierItem"]
            items.append(item)
            connection.emit_signal(None, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                   "StatusNotifierItemRegistered", GLib.Variant("(s)", (item[0] + item[1],)))
        invocation.return_value(None)

    def on_get(connection, sender, path, interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", [name + path for name, path in items])
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        return GLib.Variant("i", 0)

    node = Gio.DBusNodeInfo.new_for_xml(WATCHER)
    bus.register_object("/StatusNotifierWatcher", node.interfaces[0], on_call, on_get, None)
    owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                          GLib.Variant("(su)", ("org.kde.StatusNotifierWatcher", 4)), GLib.VariantType("(u)"),
                          Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
    if owned != 1:
        sys.exit("the name org.kde.StatusNotifierWatcher is taken on this bus")

    def call(item, interface, method, signature, args):
        parameters = GLib.Variant(signature, tuple(args)) if signature else None
        return bus.call_sync(item[0], item[1], interface, method, parameters, None,
                             Gio.DBusCallFlags.NONE, 5000, None).unpack()

    def menu_labels(layout):
        _, properties, children = layout
        labels = [properties["label"]] if "label" in properties else []
        for child in children:
            labels += menu_labels(child)
        return labels

    def answer(request):
        try:
            if request["op"] == "items":
                return items
            if request["op"] == "get":
                return call(request["item"], "org.freedesktop.DBus.Properties", "Get", "(ss)",
                            [ITEM, request["property"]])[0]
            if request["op"] == "call":
                call(request["item"], ITEM, request["method"], request["signature"], request["args"])
                return None
            if request["op"] == "menu":
                menu_path = call(request["item"], "org.freedesktop.DBus.Properties", "Get", "(ss)",
                                 [ITEM, "Menu"])[0]
                layout = call([request["item"][0], menu_path], "com.canonical.dbusmenu", "GetLayout", "(iias)",
                              [0, -1, []])[1]
                return menu_labels(layout)
            return {"error": "unknown request"}
        except GLib.Error as error:
            return {"error": error.message}

    loop = GLib.MainLoop()

    def on_input(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        print(json.dumps(answer(json.loads(line))), flush=True)
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, on_input)
    print(json.dumps({"ready": True}), flush=True)
    loop.run()


if __name__ == "__main__":
    main()
