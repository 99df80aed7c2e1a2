// A static server for the built site that sends the precompressed copies `make web` writes
// (NAME.br, then NAME.gz) to a browser that accepts them, as a real host does, so that what is
// measured over it is what a player's phone receives.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

import { TYPES } from "../tests/whole_program/browser/site.mjs";

export async function serveCompressed(dir, port = 0) {
  const root = path.resolve(dir);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://site").pathname);
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const accepted = String(request.headers["accept-encoding"] || "");
    const headers = {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
      Vary: "Accept-Encoding",
    };
    let body = file;
    for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (accepted.includes(encoding) && fs.existsSync(file + suffix)) {
        headers["Content-Encoding"] = encoding;
        body = file + suffix;
        break;
      }
    }
    response.writeHead(200, headers);
    fs.createReadStream(body).pipe(response);
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}
