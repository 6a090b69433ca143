#!/usr/bin/env python3
"""A stand-in for logind (org.freedesktop.login1), for the tests only: logind itself needs
systemd as the first process, which these machines do not run. It serves, on the private bus
whose address is its argument, the few parts kovashow-idle uses, with logind's own signatures:
the manager's GetSession, Inhibit (a file descriptor that holds the inhibitor until it is
closed), ListInhibitors, the properties BlockInhibited and InhibitDelayMaxUSec, the signal
PrepareForSleep, and the session's signal Lock.

The test drives it through the interface org.kovashow.test.LogindStandin on the manager's object
(BlockIdle, UnblockIdle, Lock, Sleep) and reads its log on standard output, one line
per event: "delay taken", "delay released; grabs: ..." (the X probe's answer at the moment the
descriptor closed, when E2E_X_PROBE names it), "block taken".
"""
import os
import subprocess
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

MANAGER = "org.freedesktop.login1.Manager"
SESSION = "org.freedesktop.login1.Session"
PROPERTIES = "org.freedesktop.DBus.Properties"
CONTROL = "org.kovashow.test.LogindStandin"
SESSION_PATH = "/org/freedesktop/login1/session/c1"
DELAY_MAX_USEC = 5_000_000


def log(text):
    print(text, flush=True)


class Session(dbus.service.Object):
    @dbus.service.signal(SESSION, signature="")
    def Lock(self):
        pass


class Manager(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/login1")
        self.session = Session(bus, SESSION_PATH)
        # (what, who, why, mode, uid, pid) of each inhibitor, by the read end of its pipe.
        self.inhibitors = {}
        self.blocks = []

    def kinds(self, mode):
        rows = list(self.inhibitors.values()) + self.blocks
        return ":".join(sorted({what for what, _, _, m, _, _ in rows if m == mode}))

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o")
    def GetSession(self, name):
        return dbus.ObjectPath(SESSION_PATH)

    @dbus.service.method(MANAGER, in_signature="ssss", out_signature="h")
    def Inhibit(self, what, who, why, mode):
        read_end, write_end = os.pipe()
        self.inhibitors[read_end] = (what, who, why, mode, os.getuid(), 0)
        GLib.io_add_watch(read_end, GLib.IO_HUP | GLib.IO_ERR, self.released)
        log(f"{mode} taken: {what}")
        handle = dbus.types.UnixFd(write_end)
        os.close(write_end)
        return handle

    def released(self, read_end, condition):
        what, _, _, mode, _, _ = self.inhibitors.pop(read_end)
        os.close(read_end)
        probe = os.environ.get("E2E_X_PROBE")
        grabs = ""
        if probe:
            answer = subprocess.run([probe, "grabs"], capture_output=True, text=True).stdout
            grabs = "; grabs: " + " ".join(answer.split())
        log(f"{mode} released: {what}{grabs}")
        return False

    @dbus.service.method(MANAGER, in_signature="", out_signature="a(ssssuu)")
    def ListInhibitors(self):
        return list(self.inhibitors.values()) + self.blocks

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForSleep(self, going_to_sleep):
        pass

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {
            "BlockInhibited": dbus.String(self.kinds("block")),
            "DelayInhibited": dbus.String(self.kinds("delay")),
            "InhibitDelayMaxUSec": dbus.UInt64(DELAY_MAX_USEC),
        }

    # What the test asks for.
    @dbus.service.method(CONTROL, in_signature="ss", out_signature="")
    def BlockIdle(self, who, why):
        self.blocks.append(("idle", who, why, "block", os.getuid(), 1))
        log("block taken: idle")

    @dbus.service.method(CONTROL, in_signature="", out_signature="")
    def UnblockIdle(self):
        self.blocks.clear()
        log("block released: idle")

    @dbus.service.method(CONTROL, in_signature="", out_signature="")
    def Lock(self):
        self.session.Lock()

    @dbus.service.method(CONTROL, in_signature="b", out_signature="")
    def Sleep(self, going_to_sleep):
        self.PrepareForSleep(going_to_sleep)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(sys.argv[1])
    manager = Manager(bus)
    name = dbus.service.BusName("org.freedesktop.login1", bus)
    log("ready")
    GLib.MainLoop().run()
    del manager, name


if __name__ == "__main__":
    main()
