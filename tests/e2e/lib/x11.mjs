// The X windows of the test display, for what WebDriver cannot see: windows the host opens itself
// (the page's dialogs), their titles, sizes and properties, and keys pressed in them.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

// The top-level windows that are mapped, as `xwininfo -root -tree` lists them: id, name, width, height.
export async function topWindows() {
  const { stdout } = await run('xwininfo', ['-root', '-children']);
  const windows = [];
  for (const line of stdout.split('\n')) {
    const m = line.match(/^\s+(0x[0-9a-f]+) "(.*)": \(.*\)\s+(\d+)x(\d+)\+/);
    if (!m) continue;
    const [, id, name, width, height] = m;
    const { stdout: state } = await run('xwininfo', ['-id', id]);
    if (!/Map State: IsViewable/.test(state)) continue;
    windows.push({ id, name, width: Number(width), height: Number(height) });
  }
  return windows;
}

// One property of a window as xprop prints it after "NAME(TYPE) = " or "NAME(TYPE): " ("" when unset).
export async function windowProperty(id, name) {
  const { stdout } = await run('xprop', ['-id', id, name]);
  const m = stdout.match(/^[^(]*\([^)]*\)(?: =|:) (.*)$/m);
  return m ? m[1].trim() : '';
}

// Gives the window the keyboard and presses one key in it (an xdotool key name: Return, Escape…).
export async function pressKey(id, key) {
  await run('xdotool', ['windowfocus', '--sync', String(parseInt(id, 16)), 'key', '--clearmodifiers', key]);
}
