// Makes docs/browser-page.png: the browser edition in headless Chromium, from the folder that
// `make web` builds, on a fixed seed, with F1 typed: its à stands in the last-letter box.
//   node docs/make-web-screenshot.mjs [SITE_DIR]
import path from "node:path";
import { fileURLToPath } from "node:url";

import { launch, onPlayPage, serveSite, waitForScreen }
  from "../tests/whole_program/browser/site.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = await serveSite(process.argv[2] || path.join(here, "..", "build-web"));
const browser = await launch();
try {
  const page = await browser.newPage({ viewport: { width: 720, height: 760 } });
  await page.goto(`${site.url}?seed=2`);
  await page.focus("#screen");
  await waitForScreen(page, onPlayPage, "the play page");
  await page.keyboard.press("F1");
  await page.waitForTimeout(600);
  await page.screenshot({ path: path.join(here, "browser-page.png") });
} finally {
  await browser.close();
  site.close();
}
