#!/usr/bin/python3
"""Reads and drives a running client through its accessibility tree (AT-SPI).

Runs under the system's Python, which has the AT-SPI bindings:

    accessible.py menu-bar PID               the menu bar as JSON
    accessible.py activate PID MENU ITEM     chooses an item of the menu bar
    accessible.py texts PID WINDOW           the texts shown in a window, as JSON

The menus are found by the names they show; DISPLAY and
DBUS_SESSION_BUS_ADDRESS name the session the client runs in.
"""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def application(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_process_id() == pid:
            return app
    raise SystemExit(f"no accessible application with process {pid}")


def find(node, predicate):
    if predicate(node):
        return node
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            found = find(child, predicate)
            if found is not None:
                return found
    return None


def children(node):
    return [node.get_child_at_index(index) for index in range(node.get_child_count())]


def menu_bar(pid):
    bar = find(application(pid), lambda node: node.get_role() == Atspi.Role.MENU_BAR)
    if bar is None:
        raise SystemExit("no menu bar")
    return bar


def key_binding(node):
    """(mnemonic, shortcut) of an item, from the "mnemonic;path;shortcut" binding."""
    action = node.get_action_iface()
    binding = action.get_key_binding(0) if action is not None and action.get_n_actions() else ""
    parts = (binding or "").split(";")
    return parts[0], parts[-1]


def describe(node):
    entry = {"role": node.get_role_name(), "name": node.get_name()}
    if node.get_role() in (Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM):
        entry["mnemonic"], entry["shortcut"] = key_binding(node)
    if node.get_role() == Atspi.Role.CHECK_MENU_ITEM:
        entry["checked"] = node.get_state_set().contains(Atspi.StateType.CHECKED)
    if node.get_role() == Atspi.Role.MENU and node.get_child_count() == 0:
        entry["items"] = []
    elif node.get_role() == Atspi.Role.MENU:
        entry["items"] = [describe(child) for child in children(node)]
    entry["enabled"] = node.get_state_set().contains(Atspi.StateType.ENABLED)
    return entry


def main(argv):
    command, pid = argv[1], int(argv[2])
    if command == "menu-bar":
        print(json.dumps([describe(menu) for menu in children(menu_bar(pid))]))
    elif command == "activate":
        submenu, item_name = argv[3], argv[4]
        menu = next(m for m in children(menu_bar(pid)) if m.get_name() == submenu)
        item = next(i for i in children(menu) if i.get_name() == item_name)
        item.get_action_iface().do_action(0)
    elif command == "texts":
        window = find(application(pid), lambda node: node.get_name() == argv[3]
                      and node.get_role() in (Atspi.Role.DIALOG, Atspi.Role.FRAME))
        if window is None:
            print("null")
            return
        texts = []
        find(window, lambda node: node.get_role() == Atspi.Role.LABEL
             and node.get_state_set().contains(Atspi.StateType.SHOWING) and texts.append(node.get_name()) and False)
        print(json.dumps(texts))
    else:
        raise SystemExit(f"unknown command {command}")


if __name__ == "__main__":
    main(sys.argv)
