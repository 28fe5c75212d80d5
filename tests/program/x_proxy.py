"""An X display in front of the private screen, for the faults a real X
server shows only now and then: it turns the first connections away (as a
bare server does while it resets after its last client left), stops
answering (as a stopped server does) or goes away.

It listens on 127.0.0.1 at port 6000 + N, which is what DISPLAY=127.0.0.1:N
names, and passes each connection on to the private screen's socket.
"""

import contextlib
import os
import random
import select
import socket
import threading

# The modes, in the order a test moves through them.
FORWARDING = "forwarding"  # passes everything on
SILENT = "silent"  # takes what a client sends and answers nothing
GONE = "gone"  # every connection closed, no more taken


class XProxy:
    def __init__(self, screen_display, turn_away=0):
        """In front of the X server screen_display (":N"); the first
        turn_away connections are closed as soon as they are taken."""
        self.server_socket = f"/tmp/.X11-unix/X{screen_display.lstrip(':').split('.')[0]}"
        self.turn_away = turn_away
        self.mode = FORWARDING
        self.lock = threading.Lock()
        self.taken = 0  # connections taken, those turned away included
        self.sent_while_silent = 0  # bytes clients sent after the proxy fell silent
        self.dropped_while_silent = 0  # bytes the server sent that never reached a client
        self.sockets = []
        self.listener, number = self.listen()
        self.display = f"127.0.0.1:{number}"
        threading.Thread(target=self.take_connections, daemon=True).start()

    @staticmethod
    def listen():
        for number in random.sample(range(100, 3000), 200):
            listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            try:
                listener.bind(("127.0.0.1", 6000 + number))
            except OSError:
                listener.close()
                continue
            listener.listen(16)
            return listener, number
        raise OSError("no free port for an X display between 6100 and 9000")

    def take_connections(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return  # closed: gone
            with self.lock:
                self.taken += 1
                turned_away = self.taken <= self.turn_away or self.mode == GONE
                if not turned_away:
                    self.sockets.append(client)
            if turned_away:
                client.close()
                continue
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.connect(self.server_socket)
            with self.lock:
                self.sockets.append(server)
            threading.Thread(target=self.pass_on, args=(client, server), daemon=True).start()

    def pass_on(self, client, server):
        """Both directions of one connection, until either side closes."""
        with contextlib.suppress(OSError, ValueError):
            while True:
                ready, _, _ = select.select([client, server], [], [], 0.05)
                for source in ready:
                    data = source.recv(65536)
                    if not data:
                        return
                    with self.lock:
                        if self.mode == SILENT:
                            if source is client:
                                self.sent_while_silent += len(data)
                            else:
                                self.dropped_while_silent += len(data)
                            continue
                    (server if source is client else client).sendall(data)

    def fall_silent(self):
        with self.lock:
            self.mode = SILENT
            self.sent_while_silent = 0
            self.dropped_while_silent = 0

    def waited_on(self):
        """Whether a client has sent a request since the proxy fell silent,
        or a reply to one it sent just before has been held back: one that
        needs a reply then waits for it."""
        with self.lock:
            return self.sent_while_silent > 0 or self.dropped_while_silent > 0

    def go_away(self):
        with self.lock:
            self.mode = GONE
            sockets, self.sockets = self.sockets, []
        self.listener.close()
        for each in sockets:
            with contextlib.suppress(OSError):
                each.shutdown(socket.SHUT_RDWR)
            each.close()


@contextlib.contextmanager
def x_proxy(turn_away=0):
    """An XProxy in front of the test's private screen for the length of a
    with block."""
    proxy = XProxy(os.environ["DISPLAY"], turn_away)
    try:
        yield proxy
    finally:
        proxy.go_away()
