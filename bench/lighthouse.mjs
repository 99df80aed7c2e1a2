// Lighthouse's scores and load figures for the browser edition, desktop and mobile presets,
// five runs each, through a server that sends compressed bytes. Run by `make bench-lighthouse`
// against the folder `make web` builds; it reports, it does not judge.
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { serveCompressed } from "./compressing-server.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "lighthouse", "package.json"));
const lighthouse = (await import(require.resolve("lighthouse"))).default;
const chromeLauncher = await import(require.resolve("chrome-launcher"));
const desktopConfig = (await import(require.resolve("lighthouse/core/config/desktop-config.js"))).default;

const site = process.argv[2] || "build-web";
const runs = Number(process.env.KW_LIGHTHOUSE_RUNS || 5);
const chromePath = process.env.KW_CHROMIUM_FULL || "/usr/bin/chromium";
const CATEGORIES = ["performance", "accessibility", "best-practices", "seo"];

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const server = await serveCompressed(site);
const flags = ["--headless=new", "--disable-gpu", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--no-first-run"];
if (process.getuid?.() === 0) flags.push("--no-sandbox");

async function once(address, config) {
  const chrome = await chromeLauncher.launch({ chromePath, chromeFlags: flags });
  try {
    const result = await lighthouse(address, { port: chrome.port, output: "json", logLevel: "error",
      onlyCategories: CATEGORIES }, config);
    const lhr = result.lhr;
    const audit = (id) => lhr.audits[id]?.numericValue;
    return {
      scores: Object.fromEntries(CATEGORIES.map((c) => [c, Math.round((lhr.categories[c]?.score ?? NaN) * 100)])),
      lcp: audit("largest-contentful-paint"),
      tbt: audit("total-blocking-time"),
      cls: audit("cumulative-layout-shift"),
      failed: CATEGORIES.flatMap((c) => lhr.categories[c].auditRefs
        .filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 1)
        .map((ref) => `${c}: ${ref.id}`)),
    };
  } finally {
    await chrome.kill();
  }
}

const line = (label, values, unit = "") => {
  const shown = values.filter((v) => Number.isFinite(v));
  if (shown.length === 0) return console.log(`${label.padEnd(46)} not measured`);
  console.log(`${label.padEnd(46)} median ${String(+median(shown).toFixed(3)).padStart(8)}${unit}` +
              `   min ${+Math.min(...shown).toFixed(3)}${unit}   max ${+Math.max(...shown).toFixed(3)}${unit}`);
};

try {
  const presets = [["desktop", desktopConfig, ""], ["mobile", undefined, ""],
    ["mobile, high contrast", undefined, "?contrast=more"]];
  // KW_LIGHTHOUSE_PRESETS=mobile measures only the presets whose names hold that word.
  const only = process.env.KW_LIGHTHOUSE_PRESETS;
  for (const [preset, config, query] of presets.filter(([name]) => !only || name.includes(only))) {
    const results = [];
    for (let i = 0; i < runs; ++i) results.push(await once(server.url + query, config));
    console.log(`== Lighthouse 12.2.3, ${preset}, ${runs} runs`);
    for (const c of CATEGORIES) line(c, results.map((r) => r.scores[c]));
    line("largest contentful paint", results.map((r) => r.lcp / 1000), " s");
    line("total blocking time", results.map((r) => r.tbt), " ms");
    line("cumulative layout shift", results.map((r) => r.cls));
    const failed = [...new Set(results.flatMap((r) => r.failed))];
    if (failed.length) console.log(`audits short of full marks in some run: ${failed.join(", ")}`);
  }
} finally {
  server.close();
}
