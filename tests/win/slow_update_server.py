#!/usr/bin/env python3
"""An update server on 127.0.0.1 for the window's download test: its update list offers a newer
version whose archive comes very slowly (4 MiB announced, then 100 bytes a second, below the
client's minimum rate), as a server that nearly stalls. Writes its port to PORT_FILE.

    slow_update_server.py PORT_FILE
"""
import http.server
import sys
import time

ARCHIVE_SIZE = 4 * 1024 * 1024
PIECE = 100


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        port = self.server.server_address[1]
        if self.path == "/update.txt":
            body = ("[velotrap]\r\n<ver>99.0.0.0</ver>\r\n"
                    f"<url>http://127.0.0.1:{port}/Velotrap.zip</url>\r\n[/velotrap]\r\n").encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        if self.path == "/Velotrap.zip":
            self.send_response(200)
            self.send_header("Content-Type", "application/zip")
            self.send_header("Content-Length", str(ARCHIVE_SIZE))
            self.end_headers()
            sent = 0
            try:
                while sent < ARCHIVE_SIZE:
                    self.wfile.write(b"\0" * PIECE)
                    self.wfile.flush()
                    sent += PIECE
                    time.sleep(1)
            except OSError:
                pass  # the client hung up: the download was cancelled
            return
        self.send_error(404)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(sys.argv[1], "w") as port_file:
    port_file.write(str(server.server_address[1]))
server.serve_forever()
