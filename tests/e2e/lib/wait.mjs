// Waiting for the window. A step waits for a state, never for a length of time: the probe is asked again
// and again, and while the run's processes (the window, its WebKit processes, the driver, the service and
// the X server) are still working, the wait goes on. A busy machine thus makes a step slower, never
// failed. A step gives up once the state has not come after STEP_TIMEOUT_MS and the processes have
// since sat idle for IDLE_WINDOW_MS, since nothing is left that could bring it; a window that keeps
// working without reaching the state is stopped by the CPU it may spend on one step, and anything else
// by HANG_GUARD_MS.
import { readdir, readFile } from 'node:fs/promises';

export const STEP_TIMEOUT_MS = 30_000;
export const HANG_GUARD_MS = 10 * 60_000;
const IDLE_WINDOW_MS = 2_000;
const STEP_CPU_BUDGET_MS = 120_000;
// A probe runs a little script in the page, so an idle window still spends a little CPU on being asked.
const IDLE_CPU_SHARE = 0.1;
const POLL_MS = 100;
const TICK_MS = 10; // /proc counts CPU time in ticks of 1/100 s

// The run's own processes: everything started under tests/e2e/run, or under this test file's runner
// when a file is run by hand.
const runRoot = Number(process.env.LGV_E2E_RUN_PID) || process.ppid;

const fields = (stat) => stat.slice(stat.lastIndexOf(')') + 2).split(' ');

/** CPU time spent so far by the run's processes (this one left out) and whether any thread of them
 *  is running, waiting for a core or waiting on the disk right now. */
async function sampleRun() {
  let ticks = 0;
  let working = false;
  const pending = [runRoot];
  const seen = new Set();
  while (pending.length) {
    const pid = pending.pop();
    if (seen.has(pid)) continue;
    seen.add(pid);
    const tasks = await readdir(`/proc/${pid}/task`).catch(() => []);
    for (const tid of tasks) {
      const children = await readFile(`/proc/${pid}/task/${tid}/children`, 'utf8').catch(() => '');
      for (const child of children.split(' ')) if (child.trim()) pending.push(Number(child));
      if (pid === process.pid) continue;
      const state = fields(await readFile(`/proc/${pid}/task/${tid}/stat`, 'utf8').catch(() => ') S'))[0];
      if (state === 'R' || state === 'D') working = true;
    }
    if (pid === process.pid) continue;
    const stat = fields(await readFile(`/proc/${pid}/stat`, 'utf8').catch(() => ') S 0'));
    // utime and stime, the 14th and 15th fields of the whole line.
    ticks += (Number(stat[11]) || 0) + (Number(stat[12]) || 0);
  }
  return { at: Date.now(), cpuMs: ticks * TICK_MS, working };
}

/** How the run's processes have spent one wait: its CPU so far, and whether they have sat idle lately. */
class Activity {
  #samples = [];
  #spent = 0;

  async sample() {
    const now = await sampleRun();
    const previous = this.#samples.at(-1);
    // A process that ended takes its ticks along; the sum may then drop.
    if (previous) this.#spent += Math.max(0, now.cpuMs - previous.cpuMs);
    this.#samples.push(now);
    while (this.#samples.length > 2 && now.at - this.#samples[1].at >= IDLE_WINDOW_MS) this.#samples.shift();
  }

  get cpuSpentMs() {
    return this.#spent;
  }

  get idle() {
    const first = this.#samples[0];
    const last = this.#samples.at(-1);
    if (!first || last.at - first.at < IDLE_WINDOW_MS) return false;
    if (this.#samples.some((s) => s.working)) return false;
    return last.cpuMs - first.cpuMs < IDLE_CPU_SHARE * (last.at - first.at);
  }
}

/**
 * Asks `probe` until it answers something truthy, and answers that. Gives up as the comment at the top
 * says: `timeoutMs` is how long a state may be missing before an idle run counts as a failure.
 */
export async function waitFor(what, probe, timeoutMs = STEP_TIMEOUT_MS) {
  const start = Date.now();
  const activity = new Activity();
  let last;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (e) {
      last = e;
    }
    const waited = Date.now() - start;
    if (waited >= timeoutMs - IDLE_WINDOW_MS) {
      await activity.sample();
      const reason = waited < timeoutMs ? null
        : activity.idle ? 'with the window idle'
          : activity.cpuSpentMs >= STEP_CPU_BUDGET_MS ? `with ${Math.round(activity.cpuSpentMs / 1000)} s of CPU spent`
            : waited >= HANG_GUARD_MS ? 'at the guard against a hung run' : null;
      if (reason) {
        throw new Error(`gave up after ${Math.round(waited / 1000)} s ${reason}, waiting for ${what}${last ? `: ${last.message}` : ''}`);
      }
    }
    await new Promise((r) => setTimeout(r, POLL_MS));
  }
}
