"""A loopback FTP server for the tests: one user who may write to one folder.

Usage: ftp_server.py ROOT USER PASSWORD

Prints the port it listens on as its first line ("missing" when pyftpdlib is not installed, then
exits with 77) and serves until its standard input closes, so it never outlives the test.
"""
import logging
import os
import sys
import threading

try:
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
except ImportError:
    print("missing", flush=True)
    sys.exit(77)

root, user, password = sys.argv[1:4]
logging.basicConfig(level=logging.ERROR)
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmw")


class Handler(FTPHandler):
    # Passive mode only: a client that asks for an active connection fails the test.
    def ftp_PORT(self, line):
        self.respond("502 Active mode is off.")

    def ftp_EPRT(self, line):
        self.respond("502 Active mode is off.")


Handler.authorizer = authorizer
Handler.auth_failed_timeout = 0.05  # tests try wrong passwords; no need to slow them down
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.address[1], flush=True)


def stop_when_parent_goes():
    sys.stdin.read()
    os._exit(0)


threading.Thread(target=stop_when_parent_goes, daemon=True).start()
server.serve_forever()
