// A teacher's list by link (?list=), and the lists the page keeps until the player goes back to
// the game's words.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { launch, onPlayPage, readWordFile, screenRows, serveSite, typeCharacter, waitForScreen,
  wordOnScreen } from "./site.mjs";

const builtDir = process.env.KW_WEB_SITE;
const records = readWordFile(path.join(builtDir, "freneng.F2"));

let browser;
let site;
before(async () => {
  browser = await launch();
  site = await serveSite(builtDir);
  fs.writeFileSync(path.join(site.dir, "class7.tsv"), "fenêtre\twindow\nmaison\thouse\n");
  fs.writeFileSync(path.join(site.dir, "faulty.tsv"), "chat\tcat\nmaisonnette\tsmall house\n");
});
after(async () => {
  await browser?.close();
  site?.close();
});

async function withPage(body) {
  const seed = process.env.KW_WEB_SEED || String(Math.floor(Math.random() * 1e9));
  const page = await browser.newPage({ viewport: { width: 900, height: 800 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  try {
    await body(page, seed);
    assert.deepEqual(errors, [], "errors on the page");
  } catch (error) {
    error.message += ` (seed ${seed})`;
    throw error;
  } finally {
    await page.close();
  }
}

const ofList = (r) => onPlayPage(r) && /window|house/.test(r[17]);
const ofGame = (r) => {
  if (!onPlayPage(r) || /window|house/.test(r[17])) return false;
  try {
    wordOnScreen(r, records);
    return true;
  } catch {
    return false;
  }
};
const inPlay = (page) => page.textContent("#list-in-play");

const pageRecord = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open("kalderwinkle-record");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const request = open.result.transaction("finished_word").objectStore("finished_word").getAll();
    request.onsuccess = () => {
      open.result.close();
      resolve(request.result);
    };
  };
}));

describe("lists by link, and lists kept", () => {
  test("a linked list with a fault shows its line, and one that cannot be fetched says why, as text", () =>
    withPage(async (page, seed) => {
      await page.goto(`${site.url}?test&seed=${seed}&list=faulty.tsv`);
      await page.waitForSelector("#list-report .faults");
      const report = await page.textContent("#list-report");
      assert.match(report, /“faulty\.tsv” was not taken: 1 fault\./);
      assert.match(report, /line 2:/);
      assert.doesNotMatch(report, /line 1:/);
      await waitForScreen(page, ofGame, "the game's own words");
      assert.match(await inPlay(page), /the game's own words, in French/);

      // A name with markup in it reaches the page as text only.
      const markup = "<img src=x onerror=window.kwHit=1>.tsv";
      await page.goto(`${site.url}?test&seed=${seed}&list=${encodeURIComponent(markup)}`);
      await page.waitForSelector("#list-report .faults");
      const missing = await page.textContent("#list-report");
      assert.match(missing, /could not be fetched from .*: the server answered 404/);
      assert.ok(missing.includes("“<img src=x onerror=window.kwHit=1>.tsv”"), missing);
      assert.equal(await page.$$eval("#list-report img", (found) => found.length), 0);
      assert.equal(await page.evaluate(() => window.kwHit), undefined);
      await waitForScreen(page, ofGame, "the game's own words after a list not found");

      // An address the browser refuses to read: another origin that allows nobody.
      await page.goto(`${site.url}?test&seed=${seed}&list=${encodeURIComponent("http://127.0.0.1:9/x.tsv")}`);
      await page.waitForSelector("#list-report .faults");
      assert.match(await page.textContent("#list-report"),
                   /“x\.tsv” could not be fetched .*the network failed, or its server does not let this page read it/);
    }));

  test("a sound linked list plays at once, is noted in the record, is kept through a reload and a change " +
       "of language, until Back to the game's words forgets it and takes list= from the address", () =>
    withPage(async (page, seed) => {
      await page.goto(`${site.url}?test&seed=${seed}&list=class7.tsv&language=fr`);
      let rows = await waitForScreen(page, ofList, "a word of the linked list");
      assert.equal(await inPlay(page), "In play: the list “class7.tsv”, 2 words, in French.");
      const word = /window/.test(rows[17]) ? "fenêtre" : "maison";
      for (const c of word) await typeCharacter(page, c);
      await waitForScreen(page, (r) => r[4].includes("is correct"), `${word} solved`);
      await waitForScreen(page, (r) => ofList(r) && r[2].slice(13, 18).includes("2"), "the second word");
      await page.keyboard.press("Escape");
      await waitForScreen(page, (r) => r.some((row) => row.includes("KALDERWINKLE")), "the closing screen");
      await page.keyboard.press("x");
      await page.waitForSelector("#summary", { state: "visible" });
      const kept = await pageRecord(page);
      assert.deepEqual(kept.map((row) => [row.word, row.list]), [[word, "class7.tsv"]]);

      // The list is kept: the address without list= plays it, even with the file gone.
      fs.renameSync(path.join(site.dir, "class7.tsv"), path.join(site.dir, "class7.away"));
      try {
        await page.goto(`${site.url}?test&seed=${seed}&language=fr`);
        await waitForScreen(page, ofList, "the kept list after a reload");
        assert.match(await inPlay(page), /“class7\.tsv”, 2 words/);
        // Another language plays its own words; back in French, the list again.
        await page.selectOption("#language", "es");
        await page.waitForURL(/language=es/);
        await waitForScreen(page, (r) => onPlayPage(r) && !/window|house/.test(r[17]), "Spanish words");
        assert.match(await inPlay(page), /the game's own words, in Spanish/);
        await page.selectOption("#language", "fr");
        await page.waitForURL(/language=fr/);
        await waitForScreen(page, ofList, "the kept list after a change of language and back");
      } finally {
        fs.renameSync(path.join(site.dir, "class7.away"), path.join(site.dir, "class7.tsv"));
      }

      // Linked again, then left: the address loses list=, and a reload plays the game's words.
      await page.goto(`${site.url}?test&seed=${seed}&list=class7.tsv&language=fr`);
      await waitForScreen(page, ofList, "the linked list again");
      await page.click("#game-words");
      await waitForScreen(page, ofGame, "the game's own words");
      assert.doesNotMatch(page.url(), /list=/);
      assert.match(page.url(), /language=fr/);
      await page.reload();
      await waitForScreen(page, ofGame, "the game's own words after a reload");
      assert.match(await inPlay(page), /the game's own words, in French/);
      assert.equal(await page.isHidden("#game-words"), true);
    }));

  test("under the offline copy's service worker, a linked list is still fetched from the network", async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const list = path.join(site.dir, "week3.tsv");
    try {
      fs.writeFileSync(list, "fenêtre\twindow\nmaison\thouse\n");
      await page.goto(`${site.url}?test&list=week3.tsv`);
      await waitForScreen(page, ofList, "a word of the linked list");
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
      // The teacher changes the list: the next visit plays the new one.
      fs.writeFileSync(list, "chien\tdog\n");
      await page.reload();
      await waitForScreen(page, (r) => onPlayPage(r) && /dog/.test(r[17]), "the changed list");
      assert.match(await inPlay(page), /“week3\.tsv”, 1 word,/);
    } finally {
      await context.close();
      fs.rmSync(list, { force: true });
    }
  });
});
