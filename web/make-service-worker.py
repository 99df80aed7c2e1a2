#!/usr/bin/python3
"""Writes the site's service worker with the list of files to keep offline, and the
precompressed copies of the site's files that a static host may serve.

usage: make-service-worker.py TEMPLATE.js SITE_DIR

The version is a digest of every file's name and contents, so that it changes exactly when
the site does. The copies are NAME.gz, and NAME.br where Python's brotli module is at hand.
"""
import gzip
import hashlib
import json
import os
import sys

WORKER = "service-worker.js"
# Files already compressed in their own format gain nothing from a second pass.
COMPRESSED = (".png", ".woff2", ".gz", ".br")


def site_files(site):
    names = []
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if os.path.isfile(path) and name != WORKER and not name.endswith((".gz", ".br")):
            names.append(name)
    return names


def compress(path):
    with open(path, "rb") as source:
        data = source.read()
    with open(path + ".gz", "wb") as out:
        out.write(gzip.compress(data, compresslevel=9, mtime=0))
    try:
        import brotli
    except ImportError:
        return
    with open(path + ".br", "wb") as out:
        out.write(brotli.compress(data, quality=11))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    template, site = sys.argv[1], sys.argv[2]
    names = site_files(site)
    digest = hashlib.sha256()
    for name in names:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(site, name), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("__KW_VERSION__", digest.hexdigest()[:16])
    text = text.replace("__KW_PRECACHE__", json.dumps(names))
    with open(os.path.join(site, WORKER), "w", encoding="utf-8") as f:
        f.write(text)
    for name in names + [WORKER]:
        if not name.endswith(COMPRESSED):
            compress(os.path.join(site, name))


if __name__ == "__main__":
    main()
