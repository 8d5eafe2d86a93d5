#!/usr/bin/env python3
"""Serves the web page's folder (build-web/page) on a local address, as
python3 -m http.server does, with the two headers that make the page
cross-origin isolated (Cross-Origin-Opener-Policy: same-origin and
Cross-Origin-Embedder-Policy: require-corp), so that its engine searches with
every core. See docs/web.md.

    python3 tools/serve-web.py [--bind 127.0.0.1] [--port 8000] [folder]
"""
import argparse
import functools
import http.server
import sys


class IsolatingHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".js": "text/javascript",
        ".mjs": "text/javascript",
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".svg": "image/svg+xml",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description="Serve the web page, cross-origin isolated.")
    parser.add_argument("folder", nargs="?", default="build-web/page", help="the page's folder (build-web/page)")
    parser.add_argument("--bind", "-b", default="127.0.0.1", help="the address to listen on (127.0.0.1)")
    parser.add_argument("--port", "-p", type=int, default=8000, help="the port (8000)")
    args = parser.parse_args()
    handler = functools.partial(IsolatingHandler, directory=args.folder)
    with http.server.ThreadingHTTPServer((args.bind, args.port), handler) as server:
        print(f"serving {args.folder} on http://{args.bind}:{args.port}/ (cross-origin isolated)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
