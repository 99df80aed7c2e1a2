// What the browser tests share: the built page served from a folder of its own on the
// loopback address, headless Chromium, and reading the game's screen out of the DOM.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

export const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".css": "text/css",
  ".wasm": "application/wasm",
  ".woff2": "font/woff2",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// A copy of the built folder, so that a test can take the word file away and put it back. A
// test may also answer one name itself, as a misconfigured or slow server would: route(name,
// answer) until route(name, null).
export async function serveSite(builtDir) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "kw-web-"));
  fs.cpSync(builtDir, dir, { recursive: true });
  const routes = new Map();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://site").pathname);
    if (routes.has(name)) {
      routes.get(name)(request, response);
      return;
    }
    const file = path.join(dir, name === "/" ? "index.html" : name);
    if (!file.startsWith(dir)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-store",
      });
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    dir,
    url: `http://127.0.0.1:${server.address().port}/index.html`,
    route(name, answer) {
      if (answer) routes.set(name, answer);
      else routes.delete(name);
    },
    // The network gone: the server stops listening and drops the connections the browser keeps
    // open, so that every request, the service worker's too, fails as it would offline.
    stop() {
      server.close();
      server.closeAllConnections();
    },
    close() {
      server.close();
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

export function chromiumPath() {
  for (const candidate of [process.env.KW_CHROMIUM, "/usr/bin/chromium-headless-shell",
                           "/usr/bin/chromium"]) {
    if (candidate && fs.existsSync(candidate)) return candidate;
  }
  return null;
}

export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ["--no-sandbox", "--disable-background-networking", "--disable-component-update",
           "--autoplay-policy=no-user-gesture-required"],
  });
}

// The 25 rows of #screen as text.
export function screenRows(page) {
  return page.$$eval("#screen > div", (rows) => rows.map((row) => row.textContent));
}

// Waits until the screen's rows satisfy the test; returns them.
export async function waitForScreen(page, test, what, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  let rows = [];
  while (Date.now() < deadline) {
    rows = await screenRows(page);
    if (test(rows)) return rows;
    await page.waitForTimeout(20);
  }
  throw new Error(`the screen never showed ${what}; it shows:\n${rows.join("\n")}`);
}

export const onPlayPage = (rows) => rows[21].includes("PgUp  Help") && rows[10].includes("║");

// The word file's records (33 bytes: a word of 8, a clue of 25, CP437, blank-filled) as text.
const CP437_HIGH =
  "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀" +
  "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
export function readWordFile(file) {
  const bytes = fs.readFileSync(file);
  const text = (from, to) =>
    [...bytes.subarray(from, to)].map((b) => (b < 128 ? String.fromCharCode(b) : CP437_HIGH[b - 128]))
      .join("").trimEnd();
  const records = [];
  for (let at = 0; at + 33 <= bytes.length; at += 33)
    records.push({ word: text(at, at + 8), clue: text(at + 8, at + 33) });
  return records;
}

// The word on the play page: the record whose clue stands in the clue box and whose letters
// stand, in order, in the hidden row.
export function wordOnScreen(rows, records) {
  const clue = rows[17].replace(/^[^║]*║/, "").replace(/║.*$/, "");
  const hidden = [...rows[10]].filter((_, i) => i % 2 === 0 && i > 1 && i < 38).join("");
  const inOrder = (word) => {
    let at = 0;
    for (const c of word.toLowerCase()) {
      at = hidden.toLowerCase().indexOf(c, at);
      if (at < 0) return false;
      at += 1;
    }
    return true;
  };
  const found = records.filter((r) => r.clue === clue && inOrder(r.word));
  if (found.length !== 1) throw new Error(`no single word for the clue "${clue}" in "${hidden}"`);
  return { word: found[0].word, clue, hidden };
}

// Types a character as a keyboard would: a real key press where the test keyboard has the key,
// and otherwise the keydown a layout with that letter sends.
export async function typeCharacter(page, c) {
  if (/^[ -~]$/.test(c)) {
    await page.keyboard.press(c === " " ? "Space" : c);
  } else {
    await page.$eval("#screen", (screen, key) =>
      screen.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true })), c);
  }
}
