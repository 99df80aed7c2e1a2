// Holds the review's scheduler to ts-fsrs (the pinned version in package.json): the same review
// logs go to both, and after every review the stability and difficulty must agree within 1e-6
// relative, the retrievability at the review within 1e-9, and the interval and due time
// exactly. Usage: node conformance.mjs DRIVER, where DRIVER is the built driver.cpp.
import { spawnSync } from "node:child_process";
import { createEmptyCard, dateDiffInDays, fsrs, generatorParameters, State } from "ts-fsrs";

const driver = process.argv[2];
if (!driver) {
  console.error("usage: node conformance.mjs DRIVER");
  process.exit(2);
}
if (process.env.TZ !== "UTC") {
  console.error("conformance: run with TZ=UTC, as the scheduler counts UTC days");
  process.exit(2);
}

const weights = [
  0.212, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001, 1.8722, 0.1666, 0.796, 1.4835,
  0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542,
];
const minuteMs = 60 * 1000;
const dayMs = 24 * 60 * minuteMs;

// One log: the scheduler's settings and its reviews, each a time (Unix ms) and a grade; a time
// of null means "when the card is due", as py-fsrs's sequence reviews.
function runReference(log) {
  const settings = {
    w: weights,
    request_retention: 0.9,
    maximum_interval: 36500,
    enable_fuzz: false,
    enable_short_term: log.shortTerm,
  };
  if (log.learningSteps) settings.learning_steps = log.learningSteps.map((m) => `${m}m`);
  if (log.relearningSteps) settings.relearning_steps = log.relearningSteps.map((m) => `${m}m`);
  const scheduler = fsrs(generatorParameters(settings));
  let card = createEmptyCard(new Date(log.start));
  const results = [];
  for (const review of log.reviews) {
    const now = new Date(review.at ?? card.due.getTime());
    review.at = now.getTime();
    const r =
      card.state === State.New
        ? 0
        : scheduler.forgetting_curve(dateDiffInDays(card.last_review, now), card.stability);
    card = scheduler.next(card, now, review.grade).card;
    results.push({
      r,
      s: card.stability,
      d: card.difficulty,
      days: card.scheduled_days,
      due: card.due.getTime(),
    });
  }
  return results;
}

function driverInput(logs) {
  const lines = [];
  const steps = (list) => (list === undefined ? null : list.length ? list.join(",") : "-");
  for (const log of logs) {
    lines.push(`card ${log.shortTerm ? 1 : 0} ${steps(log.learningSteps)} ${steps(log.relearningSteps)}`);
    for (const review of log.reviews) lines.push(`review ${review.at} ${review.grade}`);
  }
  return lines.join("\n") + "\n";
}

function runDriver(logs) {
  const run = spawnSync(driver, [], { input: driverInput(logs), maxBuffer: 1 << 28 });
  if (run.status !== 0) {
    console.error(`conformance: the driver failed (${run.status}): ${run.stderr}`);
    process.exit(1);
  }
  return run.stdout
    .toString()
    .trim()
    .split("\n")
    .map((line) => {
      const [r, s, d, days, due] = line.split(" ").map(Number);
      return { r, s, d, days, due };
    });
}

const relative = (a, b) => Math.abs(a - b) <= 1e-6 * Math.max(Math.abs(a), Math.abs(b));

function compare(name, logs) {
  const expected = logs.map(runReference);
  const actual = runDriver(logs);
  const failures = [];
  let at = 0;
  let reviews = 0;
  logs.forEach((log, logIndex) => {
    expected[logIndex].forEach((want, reviewIndex) => {
      const got = actual[at++];
      reviews += 1;
      const wrong = [];
      if (!got) wrong.push("no answer");
      else {
        if (!relative(got.s, want.s)) wrong.push(`stability ${got.s} != ${want.s}`);
        if (!relative(got.d, want.d)) wrong.push(`difficulty ${got.d} != ${want.d}`);
        if (Math.abs(got.r - want.r) > 1e-9) wrong.push(`retrievability ${got.r} != ${want.r}`);
        if (got.days !== want.days) wrong.push(`interval ${got.days} != ${want.days} days`);
        if (got.due !== want.due) wrong.push(`due ${new Date(got.due).toISOString()} != ${new Date(want.due).toISOString()}`);
      }
      if (wrong.length) failures.push(`${name} log ${logIndex} review ${reviewIndex + 1}: ${wrong.join(", ")}`);
    });
  });
  if (at !== actual.length) failures.push(`${name}: the driver gave ${actual.length} answers for ${at} reviews`);
  console.log(`${name}: ${logs.length} logs, ${reviews} reviews, ${failures.length} disagreements`);
  for (const failure of failures.slice(0, 10)) console.log(`  ${failure}`);
  return { failures, expected };
}

// py-fsrs's public sequence, with ts-fsrs's default steps (1 and 10 minutes to learn, 10 to
// relearn) and short-term reviews: each review when the card is due.
const grades = [3, 3, 3, 3, 3, 3, 1, 1, 3, 3, 3, 3, 3];
const sequence = {
  shortTerm: true,
  learningSteps: [1, 10],
  relearningSteps: [10],
  start: Date.UTC(2022, 10, 29, 12, 30),
  reviews: grades.map((grade) => ({ at: null, grade })),
};
sequence.reviews[0].at = sequence.start;
const published = [0, 2, 11, 46, 163, 498, 0, 0, 2, 4, 7, 12, 21];
const first = compare("py-fsrs sequence", [sequence]);
const intervals = first.expected[0].map((result) => result.days);
if (intervals.join(",") !== published.join(",")) {
  first.failures.push(`the reference's intervals ${intervals} are not the published ${published}`);
  console.log(`  ${first.failures.at(-1)}`);
}

// Generated logs from a fixed seed (mulberry32), without steps: 1 to 40 reviews each, any
// grade, gaps from a minute to a year spread evenly on a log scale, half of them with
// short-term reviews and half without.
function mulberry32(seed) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const random = mulberry32(20221129);
const logs = [];
for (let i = 0; i < 10000; i++) {
  const start = Date.UTC(2020, 0, 1) + Math.floor(random() * 4 * 365 * dayMs);
  const count = 1 + Math.floor(random() * 40);
  let at = start;
  const reviews = [];
  for (let k = 0; k < count; k++) {
    if (k > 0) at += Math.round(minuteMs * Math.exp(random() * Math.log(365 * 24 * 60)));
    reviews.push({ at, grade: 1 + Math.floor(random() * 4) });
  }
  logs.push({ shortTerm: i % 2 === 0, learningSteps: [], relearningSteps: [], start, reviews });
}
const generated = compare("generated logs", logs);

process.exit(first.failures.length + generated.failures.length === 0 ? 0 : 1);
