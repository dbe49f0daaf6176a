// lingvale beside a minimal WebKitGTK window (bench/shell/minimal_window.cpp), in the same run:
//  - start → first page load (WebDriver session request until lgv://localhost/ has loaded),
//  - resident memory of the whole app (UI process + WebKit processes) after that load,
//  - invoke round trips: 1,000 sequential calls of a small command beside a bare echo on the same
//    channel, and a 5 MB fileBytes save beside echoing the same request text.
//   xvfb-run -a node bench/shell/window.mjs [BUILD_DIR]     (bench/shell/window wraps this)
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { performance } from 'node:perf_hooks';

process.env.LGV_BUILD_DIR ??= process.argv[2] ?? 'build';
const { appProcesses, buildDir, launchApp, newSandbox } = await import('../../tests/e2e/lib/app.mjs');

const RUNS = Number(process.env.LGV_BENCH_RUNS ?? 5);
const CALLS = 1000;
const BIG = 5_000_000;

const kinds = {
  lingvale: { launch: {} },
  minimal: {
    launch: { binary: path.join(buildDir, 'bench', 'shell-minimal-window'), bridge: false, browserName: 'MinimalWindow' },
  },
};

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];

async function memory(sandbox) {
  let rss = 0;
  let pss = 0;
  const names = [];
  for (const pid of await appProcesses(sandbox)) {
    const rollup = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8').catch(() => '');
    rss += Number(/^Rss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
    pss += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
    names.push((await readFile(`/proc/${pid}/comm`, 'utf8')).trim());
  }
  return { rssMiB: rss / 1024, pssMiB: pss / 1024, processes: names.sort().join(', ') };
}

// In the page: the same small command through the bridge, or the same request text echoed back.
const ROUND_TRIPS = `
  const [kind, calls] = args;
  const send = kind === 'lingvale'
    ? () => window.__LGV__.invoke('get_clinic_profile')
    : () => window.webkit.messageHandlers.lgv.postMessage(JSON.stringify({ cmd: 'get_clinic_profile', args: {} })).then(JSON.parse);
  for (let i = 0; i < 50; i++) await send();
  // The page's clock ticks in whole milliseconds, so calls are timed in batches of 10; the figures are
  // per call: the mean of all, and the median and 99th percentile of the batch means.
  const batches = [];
  const t0 = performance.now();
  for (let b = 0; b < calls / 10; b++) {
    const t = performance.now();
    for (let i = 0; i < 10; i++) await send();
    batches.push((performance.now() - t) / 10);
  }
  return { mean: (performance.now() - t0) / calls, batches };`;

const BIG_SAVE = `
  const [kind, size] = args;
  const fileBytes = new Array(size);
  for (let i = 0; i < size; i++) fileBytes[i] = (i * 7) & 255;
  let patientId = 'bench';
  if (kind === 'lingvale') patientId = (await window.__LGV__.invoke('create_patient', { data: { name: 'Bench' } })).id;
  const request = { patientId, filename: 'bench.bin', fileBytes };
  const times = [];
  for (let i = 0; i < 3; i++) {
    const t = performance.now();
    if (kind === 'lingvale') await window.__LGV__.invoke('save_patient_file_bytes', request);
    else JSON.parse(await window.webkit.messageHandlers.lgv.postMessage(JSON.stringify({ cmd: 'save_patient_file_bytes', args: request })));
    times.push(performance.now() - t);
  }
  return times;`;

const results = Object.fromEntries(Object.keys(kinds).map((k) => [k, { start: [], memory: [], calls: null, big: null }]));
const sandboxes = {};
try {
  for (const k of Object.keys(kinds)) sandboxes[k] = await newSandbox(`bench-shell-${k}`);
  // Run 0 warms caches and creates the data folder; it is not counted.
  for (let run = 0; run <= RUNS; run++) {
    for (const [k, kind] of Object.entries(kinds)) {
      const t0 = performance.now();
      const epoch0 = Date.now();
      const app = await launchApp(sandboxes[k], kind.launch);
      const start = performance.now() - t0;
      try {
        if (run === 0) continue;
        results[k].start.push(start);
        const [origin, loaded] = await app.driver.executeScript(
          'return [performance.timeOrigin, performance.getEntriesByType("navigation")[0].loadEventEnd]');
        results[k].toNavigation = [...(results[k].toNavigation ?? []), origin - epoch0];
        results[k].pageLoad = [...(results[k].pageLoad ?? []), loaded];
        await app.driver.executeAsyncScript('const d = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => d()))');
        results[k].memory.push(await memory(sandboxes[k]));
        if (run === RUNS) {
          const calls = await app.evalAsync(ROUND_TRIPS, k, CALLS);
          if (!calls.ok) throw new Error(`${k} round trips: ${calls.error}`);
          results[k].calls = calls.value;
          const big = await app.evalAsync(BIG_SAVE, k, BIG);
          if (!big.ok) throw new Error(`${k} 5 MB save: ${big.error}`);
          results[k].big = big.value;
        }
      } finally {
        await app.quit();
      }
    }
  }
} finally {
  for (const s of Object.values(sandboxes)) await s.dispose();
}

const L = results.lingvale;
const M = results.minimal;
const ms = (x) => `${x.toFixed(1)} ms`;
const us = (x) => `${(x * 1000).toFixed(0)} µs`;
console.log(`start → first page load (median of ${RUNS}): lingvale ${ms(median(L.start))}, minimal window ${ms(median(M.start))}, ` +
  `ratio ${(median(L.start) / median(M.start)).toFixed(2)}× (target ≤ 1.25×)`);
console.log(`  of which session request → navigation start: lingvale ${ms(median(L.toNavigation))}, minimal ${ms(median(M.toNavigation))}; ` +
  `navigation → load event: lingvale ${ms(median(L.pageLoad))}, minimal ${ms(median(M.pageLoad))}`);
const mem = (r) => r.memory[r.memory.length - 1];
console.log(`memory after the first load: lingvale RSS ${mem(L).rssMiB.toFixed(0)} MiB / PSS ${mem(L).pssMiB.toFixed(0)} MiB ` +
  `(${mem(L).processes}); minimal RSS ${mem(M).rssMiB.toFixed(0)} MiB / PSS ${mem(M).pssMiB.toFixed(0)} MiB (${mem(M).processes})`);
const calls = (r) => `mean ${us(r.calls.mean)}, median ${us(median(r.calls.batches))}, p99 ${us(pct(r.calls.batches, 0.99))}`;
console.log(`invoke get_clinic_profile × ${CALLS} (per call, batches of 10): ${calls(L)}; bare echo: ${calls(M)}; ` +
  `ratio mean ${(L.calls.mean / M.calls.mean).toFixed(2)}×, median ${(median(L.calls.batches) / median(M.calls.batches)).toFixed(2)}×, ` +
  `p99 ${(pct(L.calls.batches, 0.99) / pct(M.calls.batches, 0.99)).toFixed(2)}× (target ≤ 1.5×)`);
console.log(`5 MB fileBytes save (median of 3): ${ms(median(L.big))}; echo of the same request text: ${ms(median(M.big))}; ` +
  `ratio ${(median(L.big) / median(M.big)).toFixed(2)}×`);
