#!/usr/bin/env python3
"""The tests' client of a bus (its address is the first argument), as programs use one:

  inhibit APPLICATION REASON  Inhibit on org.freedesktop.ScreenSaver; prints the cookie, then
                              stays on the bus: SIGUSR1 calls UnInhibit (prints "uninhibited"),
                              SIGTERM leaves the bus without it
  call SERVICE PATH INTERFACE METHOD [ARGUMENT...]
                              one call (arguments true and false are booleans, digits
                              numbers, others texts); prints the answer (true or false,
                              a number, a text), or the error's name and message and exits 1
  own NAME                    owns NAME (prints "owned") until SIGTERM
  keep-active SECONDS         SimulateActivity every half second for SECONDS, saying
                              "started" after the first; then prints GetSessionIdleTime
"""
import signal
import sys
import time

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SCREENSAVER = ("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
               "org.freedesktop.ScreenSaver")


def value(text):
    """An argument of `call`: true and false are booleans, digits a number, else a text."""
    if text in ("true", "false"):
        return text == "true"
    return int(text) if text.isdigit() else text


def say(text):
    print(text, flush=True)


def stay(on_usr1=None):
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    if on_usr1:
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, on_usr1)
    loop.run()


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(sys.argv[1])
    command, arguments = sys.argv[2], sys.argv[3:]
    if command == "inhibit":
        service, path, interface = SCREENSAVER
        screensaver = dbus.Interface(bus.get_object(service, path), interface)
        cookie = screensaver.Inhibit(arguments[0], arguments[1])
        say(int(cookie))

        def uninhibit():
            screensaver.UnInhibit(cookie)
            say("uninhibited")
            return True

        stay(uninhibit)
    elif command == "call":
        service, path, interface, method = arguments[:4]
        values = [value(text) for text in arguments[4:]]
        try:
            answer = bus.get_object(service, path).get_dbus_method(method, interface)(*values)
        except dbus.DBusException as error:
            say(f"{error.get_dbus_name()}: {error.get_dbus_message()}")
            sys.exit(1)
        if isinstance(answer, dbus.Boolean):
            say("true" if answer else "false")
        elif isinstance(answer, int):
            say(int(answer))
        elif answer is not None:
            say(str(answer))
    elif command == "keep-active":
        service, path, interface = SCREENSAVER
        screensaver = dbus.Interface(bus.get_object(service, path), interface)
        screensaver.SimulateActivity()
        say("started")
        for _ in range(int(float(arguments[0]) * 2)):
            time.sleep(0.5)
            screensaver.SimulateActivity()
        say(int(screensaver.GetSessionIdleTime()))
    elif command == "own":
        bus.request_name(arguments[0], dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
        say("owned")
        stay()
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main()
