// Figures of the browser edition in headless Chromium: the bytes the page loads, the time to
// the first PLEASE WAIT, key to DOM change, and the processor time of the browser while the
// game waits for a key. Run by `make bench-web` against the folder `make web` builds.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { launch, onPlayPage, serveSite, waitForScreen }
  from "../tests/whole_program/browser/site.mjs";

const site = process.argv[2] || "build-web";
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const print = (figure, value, target = "") => console.log(`${figure.padEnd(58)} ${String(value).padStart(10)}  ${target}`);

// What the page loads, each file gzipped at the highest level as a server would send it.
const loaded = ["index.html", "page.css", "page.js", "kalderwinkle.js", "kalderwinkle.wasm", "console-font.woff2"];
let total = 0;
for (const name of loaded) {
  const bytes = fs.readFileSync(path.join(site, name));
  const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
  total += gzipped;
  print(`${name} (bytes, gzipped; raw ${bytes.length})`, gzipped);
}
print("what the page loads, word file excluded (KB gzipped)", (total / 1024).toFixed(1), "target <= 300 KB");
// What the installed app adds after the first screen: the worker, the manifest and the icons
// (PNGs are sent as they are).
let app = 0;
for (const name of ["service-worker.js", "manifest.webmanifest", "favicon.png", "icon-192.png", "icon-512.png"]) {
  const file = path.join(site, name);
  if (!fs.existsSync(file)) continue;
  const bytes = fs.readFileSync(file);
  app += name.endsWith(".png") ? bytes.length : zlib.gzipSync(bytes, { level: 9 }).length;
}
print("what the app adds: worker, manifest, icons (KB, text gzipped)", (app / 1024).toFixed(1));
print("the word file freneng.F2 (KB gzipped)",
      (zlib.gzipSync(fs.readFileSync(path.join(site, "freneng.F2")), { level: 9 }).length / 1024).toFixed(1));

const served = await serveSite(site);
const browser = await launch();

// Time from the start of navigation to the first row that shows PLEASE WAIT, as the page's
// test hook notes it when it writes the row.
async function firstPleaseWait() {
  const page = await browser.newPage();
  await page.goto(`${served.url}?test`);
  const handle = await page.waitForFunction(() => window.kwTest.firstPleaseWait);
  const ms = await handle.jsonValue();
  await page.close();
  return ms;
}
const starts = [];
for (let i = 0; i < 7; ++i) starts.push(await firstPleaseWait());
print("start to first PLEASE WAIT, median of 7 loads (ms)", median(starts).toFixed(1), "target <= 300 ms");

// Key to DOM change: from the keydown event's time to the first change of a row after it.
const page = await browser.newPage();
await page.goto(`${served.url}?test`);
await page.focus("#screen");
await waitForScreen(page, onPlayPage, "the play page");
await page.evaluate(() => {
  window.kwLatencies = [];
  let pressedAt = null;
  document.getElementById("screen").addEventListener("keydown", (e) => {
    pressedAt = e.timeStamp;
    window.kwFirstPressedAt ??= e.timeStamp;
  }, { capture: true });
  new MutationObserver(() => {
    if (pressedAt === null) return;
    window.kwLatencies.push(performance.now() - pressedAt);
    pressedAt = null;
  }).observe(document.getElementById("screen"), { subtree: true, childList: true, characterData: true });
});
// Digits are never in the hidden row: each is an illegal entry, echoed and announced.
for (let i = 0; i < 25; ++i) {
  await page.keyboard.press(String(i % 10));
  await page.waitForTimeout(400);
}
const latencies = await page.evaluate(() => window.kwLatencies);
print(`key to DOM change, median of ${latencies.length} keys (ms)`, median(latencies).toFixed(2), "target <= 16 ms");
print("key to DOM change, the first key, which starts the audio (ms)", latencies[0].toFixed(2));
print("key to DOM change, slowest of the others (ms)", Math.max(...latencies.slice(1)).toFixed(2));
// The first key's sound waits for the audio to start: from the key to the sound's start, on the
// page's clock. Before the sounds were held for the audio, that sound was never played.
const firstSound = await page.evaluate(() => {
  const sound = window.kwTest.sounded[0];
  return sound && sound.now + (sound.at - sound.currentTime) * 1000 - window.kwFirstPressedAt;
});
print("the first key's sound, key to its start (ms)", firstSound === undefined ? "not played" : firstSound.toFixed(1),
      "before: not played");

// Processor time of every process of the browser while the game waits for a key.
function browserCpuSeconds(rootPid) {
  const tick = 100;  // USER_HZ on Linux
  const stats = [];
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      stats.push({ pid: Number(entry), ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / tick });
    } catch { /* gone meanwhile */ }
  }
  const family = new Set([rootPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const s of stats) if (!family.has(s.pid) && family.has(s.ppid)) { family.add(s.pid); grew = true; }
  }
  return stats.filter((s) => family.has(s.pid) && s.pid !== rootPid).reduce((sum, s) => sum + s.cpu, 0);
}
// The browser's processes are the children of this one, and theirs.
const rootPid = process.pid;
// The last key's notice and sounds are over and the audio is at rest; the browser has also
// finished optimising the game's code, which it does in the background for a while after load.
await page.waitForTimeout(15000);
const seconds = 30;
const before = browserCpuSeconds(rootPid);
await page.waitForTimeout(seconds * 1000);
const used = browserCpuSeconds(rootPid) - before;
print(`browser CPU while the game waits for a key, over ${seconds} s (% of a core)`, (100 * used / seconds).toFixed(2), "target near zero");

// The same for the browser with an empty page in place of the game, for comparison.
await page.goto("about:blank");
await page.waitForTimeout(5000);
const blankBefore = browserCpuSeconds(rootPid);
await page.waitForTimeout(seconds * 1000);
const blankUsed = browserCpuSeconds(rootPid) - blankBefore;
print(`browser CPU with an empty page, over ${seconds} s (% of a core)`, (100 * blankUsed / seconds).toFixed(2));

await browser.close();
served.close();
