// The browser edition as an installed app: it plays offline once it has been visited, and
// Chromium finds nothing that keeps it from being installed.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { chromium } from "playwright-core";

import { chromiumPath, launch, onPlayPage, readWordFile, serveSite, typeCharacter, waitForScreen,
  wordOnScreen } from "./site.mjs";

const builtDir = process.env.KW_WEB_SITE;

// Types the word on the play page and waits for the game to say it is correct.
async function solveShownWord(page, wordFile) {
  const rows = await waitForScreen(page, onPlayPage, `the play page of ${wordFile}`);
  const shown = wordOnScreen(rows, readWordFile(path.join(builtDir, wordFile)));
  for (const c of shown.word) await typeCharacter(page, c);
  await waitForScreen(page, (r) => r[4].includes("is correct"), `${shown.word} solved`);
}

describe("the browser edition as an app", () => {
  let browser;
  before(async () => {
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
  });

  test("after one visit online, it loads and plays a word in two languages with the server gone", async () => {
    const site = await serveSite(builtDir);
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await page.goto(`${site.url}?test`);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                 { timeout: 20000 });
      await waitForScreen(page, onPlayPage, "the play page online");
      site.stop();
      await page.reload();
      await solveShownWord(page, "freneng.F2");
      await page.goto(`${site.url}?test&language=de`);
      await solveShownWord(page, "gereng.G2");
      // A language the page never played online plays from the offline copy too.
      await page.goto(`${site.url}?test&language=it`);
      await waitForScreen(page, onPlayPage, "the Italian play page offline");
    } finally {
      await context.close();
      site.close();
    }
  });

  test("a new build's cache replaces the old one at the next visit", async () => {
    const site = await serveSite(builtDir);
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await page.goto(`${site.url}?test`);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                 { timeout: 20000 });
      const before = await page.evaluate(() => caches.keys());
      assert.equal(before.length, 1);
      // Another build: its worker names another cache.
      const worker = path.join(site.dir, "service-worker.js");
      fs.writeFileSync(worker, fs.readFileSync(worker, "utf8")
        .replace(/const VERSION = "[^"]*"/, 'const VERSION = "another-build"'));
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await page.waitForFunction(async () => {
        const names = await caches.keys();
        return names.length === 1 && names[0] === "kalderwinkle-another-build";
      }, null, { timeout: 20000, polling: 100 });
    } finally {
      await context.close();
      site.close();
    }
  });

  // Every pair of colours the screen shows with text in it, as the browser computes them, with
  // its WCAG contrast ratio. A cell in its own background colour is meant to be unseen.
  const colourPairs = (page) => page.$$eval("#screen span", (spans) => {
    const luminance = (rgb) => {
      const [r, g, b] = rgb.match(/\d+/g).slice(0, 3).map((v) => {
        const c = Number(v) / 255;
        return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const pairs = {};
    for (const span of spans) {
      if (!/\S/.test(span.textContent)) continue;
      const [fg, bg] = [/\bf(\d+)/, /\bb(\d+)/].map((re) => Number(span.className.match(re)[1]));
      if (fg === bg) continue;
      const style = getComputedStyle(span);
      const [a, b] = [luminance(style.color), luminance(style.backgroundColor)];
      pairs[`${fg} on ${bg}`] = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    }
    return pairs;
  });

  test("high contrast: every pair of colours on every page has a ratio of 4.5:1 or more, and nothing blinks", async () => {
    const site = await serveSite(builtDir);
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      const seen = {};
      const look = async () => Object.assign(seen, await colourPairs(page));
      for (const query of ["?test&contrast=more", "?test&contrast=more&language=de"]) {
        await page.goto(site.url + query);
        await page.focus("#screen");
        let rows = await waitForScreen(page, onPlayPage, "the play page");
        if (!query.includes("de")) {
          // A miss shows its letter above the row in colours of its own. (In German a small
          // letter may be folded to the capital the word starts with, so the miss is French.)
          const shown = wordOnScreen(rows, readWordFile(path.join(builtDir, "freneng.F2")));
          const wrong = [...shown.hidden].find((c) => /[a-z]/.test(c) && !shown.word.toLowerCase().includes(c));
          await typeCharacter(page, wrong);
          await waitForScreen(page, (r) => r[3].slice(20, 25) !== "100.0", "a miss");
        }
        await look();
        await page.keyboard.press("PageUp");
        const help = await waitForScreen(page, (r) => !onPlayPage(r), "the first help page");
        await look();
        await page.keyboard.press("PageUp");
        await waitForScreen(page, (r) => !onPlayPage(r) && r.join() !== help.join(), "the second help page");
        await look();
        await page.keyboard.press("PageUp");
        await waitForScreen(page, onPlayPage, "the play page again");
        await page.keyboard.press("PageDown");
        await waitForScreen(page, (r) => !onPlayPage(r), "the special characters");
        await look();
        await page.keyboard.press("PageDown");
        await waitForScreen(page, onPlayPage, "the play page again");
        await page.keyboard.press("Escape");
        await waitForScreen(page, (r) => r.some((row) => row.includes("KALDERWINKLE")), "the closing screen");
        await look();
        assert.equal(await page.$eval("#screen", (s) => s.classList.contains("blink-off")), false);
      }
      const weak = Object.entries(seen).filter(([, ratio]) => ratio < 4.5);
      assert.deepEqual(weak, [], `pairs seen: ${JSON.stringify(seen)}`);
      assert.ok(Object.keys(seen).length >= 6, `pairs seen: ${JSON.stringify(seen)}`);
      // The game's own palette, for comparison, has pairs below the mark: the toggle is needed.
      await page.goto(`${site.url}?test&contrast=normal`);
      await waitForScreen(page, onPlayPage, "the play page");
      assert.ok(Object.values(await colourPairs(page)).some((ratio) => ratio < 4.5));
    } finally {
      await context.close();
      site.close();
    }
  });

  // A phone-sized window on a slowed processor, where the font, the game and the language menu
  // arrive one after another: nothing on the page may move while they do.
  // The game's code is asked for only once the page has painted: fetched beside the font and
  // styles, on a slow network it held the first paint up.
  test("nothing on the page shifts while it loads at phone width, and the game's code is asked for once it has painted", async () => {
    const site = await serveSite(builtDir);
    const context = await browser.newContext({ viewport: { width: 412, height: 823 }, isMobile: true });
    try {
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
      await page.addInitScript(() => {
        window.kwShifts = [];
        new PerformanceObserver((list) => {
          for (const entry of list.getEntries()) {
            window.kwShifts.push(`${entry.value.toFixed(4)}: ` + entry.sources
              .map((source) => `${source.node?.nodeName}#${source.node?.id}`).join(" "));
          }
        }).observe({ type: "layout-shift", buffered: true });
      });
      await page.goto(`${site.url}?test`);
      await waitForScreen(page, onPlayPage, "the play page");
      await page.waitForFunction(() => document.querySelectorAll("#language option").length > 0);
      await page.waitForTimeout(500);
      assert.deepEqual(await page.evaluate(() => window.kwShifts), []);
      const [painted, asked] = await page.evaluate(() => [
        performance.getEntriesByName("first-contentful-paint")[0]?.startTime,
        performance.getEntriesByType("resource").find((r) => r.name.endsWith("/kalderwinkle.wasm"))?.startTime]);
      assert.ok(painted > 0 && asked >= painted, `the .wasm asked for at ${asked} ms, the first paint at ${painted} ms`);
    } finally {
      await context.close();
      site.close();
    }
  });

  // Only the full browser, in a profile kept on disk, judges installability: the headless shell
  // reports no error even for a page without a manifest, which would prove nothing.
  test("Chromium reports no installability errors, and does for a page without a manifest", async (t) => {
    const full = process.env.KW_CHROMIUM_FULL || "/usr/bin/chromium";
    if (!fs.existsSync(full)) return t.skip(`no full Chromium at ${full}`);
    const site = await serveSite(builtDir);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kw-profile-"));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: full,
      headless: true,
      args: ["--headless=new", "--no-sandbox", "--disable-background-networking",
             "--disable-component-update"],
    });
    try {
      const errorsOf = async (address) => {
        const page = await context.newPage();
        await page.goto(address);
        await waitForScreen(page, onPlayPage, "the play page");
        const session = await context.newCDPSession(page);
        // The manifest and its icons are fetched after the page: asked again until the answer
        // settles on one list.
        let errors = null;
        for (let i = 0; i < 50; ++i) {
          const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
          errors = installabilityErrors.map((e) => e.errorId);
          if (errors.length === 0) break;
          await page.waitForTimeout(200);
        }
        await page.close();
        return errors;
      };
      assert.deepEqual(await errorsOf(`${site.url}?test`), []);
      const control = path.join(site.dir, "control.html");
      fs.writeFileSync(control, fs.readFileSync(path.join(site.dir, "index.html"), "utf8")
        .replace(/<link rel="manifest"[^>]*>/, ""));
      const without = await errorsOf(site.url.replace("index.html", "control.html") + "?test");
      assert.ok(without.length > 0, "a page without a manifest is said to be installable");
    } finally {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
      site.close();
    }
  });
});
