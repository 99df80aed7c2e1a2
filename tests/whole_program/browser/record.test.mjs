// The learner's record as CSV: the page's "Download my record" and the terminal's
// --stats --csv write the same file for the same finished word, and "Bring my record along"
// adds what a file holds and the record does not, or nothing at all.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { launch, onPlayPage, readWordFile, screenRows, serveSite, typeCharacter, waitForScreen,
  wordOnScreen } from "./site.mjs";

const builtDir = process.env.KW_WEB_SITE;
const records = readWordFile(path.join(builtDir, "freneng.F2"));
const game = path.join(process.env.KW_HOST_BUILD || "/nonexistent", "kalderwinkle");
const HEADER = "finished_at,language,list,word,clue,outcome,word_score,misses";

let browser;
let site;
before(async () => {
  browser = await launch();
  site = await serveSite(builtDir);
});
after(async () => {
  await browser?.close();
  site?.close();
});

// One word solved in the terminal's game, in a private tmux, with the time of day and the seed
// fixed; then its record as --stats --csv prints it.
function terminalCsvOfOneWord(clock, seed) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "kw-csv-term-"));
  const socket = path.join(dir, "tmux.sock");
  const tmux = (...args) => execFileSync("tmux", ["-S", socket, ...args], { encoding: "utf8" });
  const env = { ...process.env, XDG_STATE_HOME: path.join(dir, "state"), LC_ALL: "C.UTF-8" };
  fs.copyFileSync(path.join(builtDir, "freneng.F2"), path.join(dir, "freneng.F2"));
  const rowsWhen = (want, what) => {
    for (let i = 0; i < 300; ++i) {
      const rows = tmux("capture-pane", "-p", "-N", "-t", "0").split("\n").slice(0, 25);
      if (want(rows)) return rows;
      execFileSync("sleep", ["0.05"]);
    }
    throw new Error(`the terminal never showed ${what}`);
  };
  try {
    tmux("-f", "/dev/null", "new-session", "-d", "-x", "40", "-y", "25", "-c", dir,
         `env XDG_STATE_HOME='${env.XDG_STATE_HOME}' KW_TEST_CLOCK=${clock} KW_TEST_SEED=${seed} ` +
         `SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8 TERM=xterm-256color '${game}'; sleep 60`);
    const rows = rowsWhen(onPlayPage, "its play page");
    const { word } = wordOnScreen(rows, records);
    for (const c of word) {
      tmux("send-keys", "-t", "0", "-l", c);
      execFileSync("sleep", ["0.05"]);
    }
    rowsWhen((r) => r[4].includes("is correct"), "the word solved");
    rowsWhen((r) => onPlayPage(r) && r[2].slice(13, 18).includes("2"), "the second word");
    tmux("send-keys", "-t", "0", "Escape");
    rowsWhen((r) => r.some((row) => row.includes("KALDERWINKLE")), "the closing screen");
    tmux("send-keys", "-t", "0", "x");
    rowsWhen((r) => r.some((row) => row.includes("1 solved")), "the summary");
    return {
      word,
      csv: execFileSync(game, ["--stats", "--csv"], { env, encoding: "utf8" }),
      stats: execFileSync(game, ["--stats"], { env, encoding: "utf8" }),
    };
  } finally {
    try { tmux("kill-server"); } catch { /* already gone */ }
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function solveOneWord(page) {
  const rows = await waitForScreen(page, onPlayPage, "the play page");
  const { word } = wordOnScreen(rows, records);
  for (const c of word) await typeCharacter(page, c);
  await waitForScreen(page, (r) => r[4].includes("is correct"), `${word} solved`);
  await waitForScreen(page, (r) => onPlayPage(r) && r[2].slice(13, 18).includes("2"), "the second word");
  await page.keyboard.press("Escape");
  await waitForScreen(page, (r) => r.some((row) => row.includes("KALDERWINKLE")), "the closing screen");
  await page.keyboard.press("x");
  await page.waitForSelector("#summary", { state: "visible" });
  return word;
}

async function download(page) {
  await page.evaluate(() => { window.kwTest.downloadedCsv = undefined; });
  await page.click("#download-record");
  return (await page.waitForFunction(() => window.kwTest.downloadedCsv)).jsonValue();
}

async function bringAlong(page, name, text) {
  const before = await page.textContent("#record-report");
  await page.setInputFiles("#import-record", { name, mimeType: "text/csv", buffer: Buffer.from(text, "utf8") });
  await page.waitForFunction((was) => document.getElementById("record-report").textContent !== was, before);
  return page.textContent("#record-report");
}

// Rows put straight into the page's record, as earlier games would have left them.
const addRows = (page, rows) => page.evaluate((added) => new Promise((resolve, reject) => {
  const open = indexedDB.open("kalderwinkle-record");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const tx = open.result.transaction("finished_word", "readwrite");
    for (const row of added) tx.objectStore("finished_word").add(row);
    tx.oncomplete = () => {
      open.result.close();
      resolve();
    };
    tx.onabort = () => reject(tx.error);
  };
}), rows);

describe("the record as CSV", () => {
  test("both editions write the same header and the same row for the same finished word, and the page " +
       "brings a record along without taking a row twice, or refuses a malformed one whole",
  { skip: !fs.existsSync(game) && "no terminal build beside" }, async () => {
    const clock = 43200;
    const seed = 20261231;
    const terminal = terminalCsvOfOneWord(clock, seed);
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));
    try {
      await page.goto(`${site.url}?test&clock=${clock}&seed=${seed}`);
      await page.focus("#screen");
      assert.equal(await solveOneWord(page), terminal.word, "the same word drawn");
      const csv = await download(page);

      const [termHeader, termRow, ...termRest] = terminal.csv.split("\r\n");
      const [pageHeader, pageRow, ...pageRest] = csv.split("\r\n");
      assert.equal(termHeader, HEADER);
      assert.equal(pageHeader, HEADER);
      assert.deepEqual([termRest, pageRest], [[""], [""]]);
      // The same row but for the time it was finished, a few seconds apart.
      const time = /^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ),/;
      assert.match(termRow, time);
      assert.match(pageRow, time);
      assert.ok(Math.abs(Date.parse(termRow.slice(0, 20)) - Date.parse(pageRow.slice(0, 20))) < 300000);
      assert.equal(pageRow.slice(20), termRow.slice(20));
      assert.match(pageRow.slice(20), new RegExp(`^,fr,,${terminal.word},[^,]+,solved,100,0$`));

      // The Progress view says what --stats says of the same word, and charts today at 100%.
      await page.click("#show-progress");
      await page.waitForSelector("#progress .progress-language");
      assert.equal(await page.textContent("#progress h3"), terminal.stats.split("\n")[0]);
      assert.deepEqual(await page.$$eval("#progress svg.days rect.bar", (bars) =>
        bars.map((bar) => [bar.dataset.day, Number(bar.dataset.value)])),
      [[new Date(Date.now() - new Date().getTimezoneOffset() * 60000).toISOString().slice(0, 10), 100]]);

      // A malformed file changes nothing, and says where it is wrong.
      const malformed = `${HEADER}\r\n${termRow}\r\n2026-12-31T20:00:00Z,fr,,chat,cat,won,100,0\r\n`;
      assert.match(await bringAlong(page, "bad.csv", malformed),
                   /Nothing was added from “bad\.csv”: line 3: the outcome is neither solved nor lost\./);
      assert.equal(await download(page), csv);

      // The terminal's row is new to the page; its own is held already, and a spreadsheet's
      // formula in a clue comes back as the text it was.
      const formula = '2026-12-30T10:00:00Z,fr,class7.tsv,chat,"\'=HYPERLINK(""x"")",lost,0,6';
      const along = `${HEADER}\r\n${termRow}\r\n${pageRow}\r\n${formula}\r\n`;
      assert.match(await bringAlong(page, "along.csv", along),
                   /2 finished words added from “along\.csv”; 1 was held already\./);
      assert.equal(await download(page), `${HEADER}\r\n${pageRow}\r\n${termRow}\r\n${formula}\r\n`);
      assert.match(await bringAlong(page, "along.csv", along), /0 finished words added .* 3 were held already/);
      assert.deepEqual(errors, [], "errors on the page");
    } finally {
      await page.close();
    }
  });

  test("Progress: each language's figures, its own lists on lines of their own, the words most missed, " +
       "and GAME% per day drawn as SVG from the values, within a phone's width", async () => {
    const page = await browser.newPage({ viewport: { width: 360, height: 740 } });
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));
    try {
      await page.goto(`${site.url}?test`);
      await waitForScreen(page, onPlayPage, "the play page");
      const iso = (daysAgo) => new Date(Date.now() - daysAgo * 86400000).toISOString().replace(/\.\d+Z$/, "Z");
      const row = (daysAgo, word, outcome, score, list = "", language = "fr") => ({
        finished_at: iso(daysAgo), language, word, clue: `<b>${word}</b>`, outcome, word_score: score,
        misses: outcome === "lost" ? 6 : 0, list });
      await addRows(page, [
        row(3, "fenêtre", "lost", 0), row(3, "chat", "solved", 80), row(0, "fenêtre", "lost", 0),
        row(0, "maison", "solved", 100, "class7.tsv"), row(0, "chat", "solved", 60, "class7.tsv"),
        row(1, "casa", "solved", 100, "", "es"),
      ]);
      await page.click("#show-progress");
      await page.waitForSelector("#progress .progress-language");
      const blocks = await page.$$eval("#progress .progress-language", (found) => found.map((block) => ({
        headline: block.querySelector("h3").textContent,
        lists: [...block.querySelectorAll("ul li")].map((item) => item.textContent),
        missed: [...block.querySelectorAll("ol li")].map((item) => item.textContent),
        bars: [...block.querySelectorAll("svg.days rect.bar")].map((bar) => Number(bar.dataset.value)),
      })));
      // In the order of the languages' codes, as --stats lists them.
      assert.deepEqual(blocks.map((block) => block.headline),
                       ["Spanish: 1 word seen, 1 finished, 100% solved.", "French: 3 words seen, 5 finished, 60% solved."]);
      const french = blocks[1];
      assert.deepEqual(french.lists, ["List “class7.tsv”: 2 words seen, 2 finished, 100% solved."]);
      // A clue's markup is text.
      assert.deepEqual(french.missed, ["fenêtre — <b>fenêtre</b>: lost 2 of 2"]);
      assert.equal(await page.$$eval("#progress b", (found) => found.length), 0);
      // Three days ago 40% (0 and 80), today 53.3% (0, 100 and 60), oldest first.
      assert.deepEqual(french.bars.map((value) => Math.round(value * 10) / 10), [40, 53.3]);
      const heights = await page.$$eval("#progress .progress-language:nth-child(2) svg.days rect.bar",
        (bars) => bars.map((bar) => Number(bar.getAttribute("height"))));
      assert.ok(Math.abs(heights[0] / heights[1] - 40 / 53.333) < 0.01, `bar heights ${heights}`);
      // Within the phone's width: nothing scrolls sideways, and each chart fits.
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
      for (const width of await page.$$eval("#progress svg", (charts) => charts.map((c) => c.getBoundingClientRect().width)))
        assert.ok(width > 200 && width <= 360, `a chart ${width} px wide`);
      assert.deepEqual(errors, [], "errors on the page");
    } finally {
      await page.close();
    }
  });
});
