// The finished word said by the browser's own voices: Debian's full Chromium under a virtual
// display, which reaches espeak-ng through speech-dispatcher, and headless Chromium, which has
// no voice at all.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { chromium } from "playwright-core";

import { launch, onPlayPage, readWordFile, screenRows, serveSite, typeCharacter, waitForScreen,
  wordOnScreen } from "./site.mjs";

const builtDir = process.env.KW_WEB_SITE;
const records = readWordFile(path.join(builtDir, "freneng.F2"));
const FULL_CHROMIUM = "/usr/bin/chromium";
const wordsPlayed = (rows) => rows[2].slice(13, 18).replace(/[^0-9]/g, "");

let site;
before(async () => {
  site = await serveSite(builtDir);
});
after(() => site?.close());

async function openGame(browser, query) {
  const seed = process.env.KW_WEB_SEED || String(Math.floor(Math.random() * 1e9));
  const page = await browser.newPage({ viewport: { width: 900, height: 800 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(`${site.url}?test&seed=${seed}&${query}`);
  await page.focus("#screen");
  return { page, errors, seed };
}

const realVoices = !process.env.DISPLAY ? "no display (run under xvfb-run)"
  : !fs.existsSync(FULL_CHROMIUM) ? "Debian's full Chromium is not installed" : false;

test("with a local voice of the game's language, a solved word is said after its tune, the next " +
     "word comes once it has been said, and Say it again says it again", { skip: realVoices }, async () => {
  // speech-dispatcher as Chromium starts it, with a configuration of the test's own: this
  // machine may have no sound device, so its sound goes to libao's null driver; the voices and
  // their synthesis are the real ones. Its socket in a folder of the test's own, so that the
  // dispatcher is the test's, and is ended with it.
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "kw-voices-"));
  fs.writeFileSync(path.join(home, ".libao"), "default_driver=null\n");
  const config = path.join(home, "config");
  fs.cpSync("/etc/speech-dispatcher", path.join(config, "speech-dispatcher"), { recursive: true });
  fs.appendFileSync(path.join(config, "speech-dispatcher", "speechd.conf"), '\nAudioOutputMethod "libao"\n');
  const runtime = path.join(home, "run");
  fs.mkdirSync(runtime, { mode: 0o700 });
  const browser = await chromium.launch({
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: config, XDG_RUNTIME_DIR: runtime },
    executablePath: FULL_CHROMIUM, headless: false,
    args: ["--no-sandbox", "--enable-speech-dispatcher", "--autoplay-policy=no-user-gesture-required",
           "--disable-background-networking", "--disable-component-update"],
  });
  const { page, errors, seed } = await openGame(browser, "speak=1");
  try {
    // The voices come some moments after the page.
    await page.waitForFunction(() => !document.getElementById("speak").disabled, null, { timeout: 20000 });
    assert.equal(await page.$eval("#speak", (t) => t.checked), true, "?speak=1 turns it on");
    const rows = await waitForScreen(page, onPlayPage, "the play page");
    const { word } = wordOnScreen(rows, records);
    // When the page first shows the next word, by the page's clock.
    await page.evaluate(() => {
      const third = document.querySelectorAll("#screen > div")[2];
      new MutationObserver(() => {
        if (!window.kwNextWordAt && third.textContent.includes("║2║")) window.kwNextWordAt = performance.now();
      }).observe(third, { childList: true, subtree: true, characterData: true });
    });
    for (const c of word) await typeCharacter(page, c);
    await waitForScreen(page, (r) => r[4].includes("is correct"), "the word solved");
    const said = await page.waitForFunction(() => {
      const end = window.kwTest.speech.find((e) => e.event === "end");
      return end ? window.kwTest.speech : null;
    }, null, { timeout: 20000 }).then((handle) => handle.jsonValue()).catch(async (error) => {
      error.message += ` (heard: ${JSON.stringify(await page.evaluate(() => window.kwTest.speech))})`;
      throw error;
    });
    const start = said.find((e) => e.event === "start");
    const end = said.find((e) => e.event === "end");
    assert.ok(start, `an utterance started: ${JSON.stringify(said)}`);
    assert.equal(start.text, word);
    assert.match(start.lang, /^fr/i);

    const tune = await page.evaluate(() => window.kwTest.notes.filter((n) => n.frequencyHz >= 2093));
    assert.equal(tune.length, 120);
    const tuneEnd = 1000 * (tune.at(-1).startSeconds + tune.at(-1).durationSeconds);
    assert.ok(start.at >= tuneEnd - 5, `the word began ${tuneEnd - start.at} ms before the tune ended`);

    await waitForScreen(page, (r) => onPlayPage(r) && wordsPlayed(r) === "2", "the next word", 20000);
    const nextWordAt = await page.evaluate(() => window.kwNextWordAt);
    assert.ok(nextWordAt >= end.at, `the next word came ${end.at - nextWordAt} ms before the word was said`);

    await page.click("#say-again");
    await page.waitForFunction(() => window.kwTest.speech.filter((e) => e.event === "start").length >= 2,
                               null, { timeout: 20000 });
    assert.deepEqual(errors, [], "errors on the page");
  } catch (error) {
    error.message += ` (seed ${seed})`;
    throw error;
  } finally {
    await browser.close();
    const pidFile = path.join(runtime, "speech-dispatcher", "pid", "speech-dispatcher.pid");
    const pid = fs.existsSync(pidFile) ? Number(fs.readFileSync(pidFile, "utf8")) : 0;
    if (pid > 0) {
      try {
        process.kill(pid);
      } catch {
        // Already gone.
      }
    }
    fs.rmSync(home, { recursive: true, force: true });
  }
});

test("without a voice for the game's language the toggle is disabled and says why, and the game " +
     "plays on without speech", async () => {
  const browser = await launch();
  const { page, errors } = await openGame(browser, "speak=1");
  try {
    await page.waitForFunction(() => !document.getElementById("speak-note").hidden);
    assert.equal(await page.$eval("#speak-note", (n) => n.textContent), "No French voice in this browser");
    assert.equal(await page.$eval("#speak", (t) => t.disabled), true);
    assert.equal(await page.$eval("#say-again", (b) => b.disabled), true);
    const rows = await waitForScreen(page, onPlayPage, "the play page");
    for (const c of wordOnScreen(rows, records).word) await typeCharacter(page, c);
    await waitForScreen(page, (r) => onPlayPage(r) && wordsPlayed(r) === "2", "the next word");
    assert.deepEqual(await page.evaluate(() => window.kwTest.speech), []);
    assert.deepEqual(errors, [], "errors on the page");
  } finally {
    await browser.close();
  }
});
