// Stores many patients for the UI benchmarks through lgv-harness, which runs the same command table
// without a window, one call a line.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import path from 'node:path';

// Stores `count` patients in the sandbox's data folder through the command table, one call a line.
export async function createPatients(buildDir, sandbox, count) {
  if (count === 0) return;
  const harness = spawn(path.join(buildDir, 'tools', 'lgv-harness'), ['stdio'], { env: sandbox.env, stdio: ['pipe', 'pipe', 'inherit'] });
  let answered = 0;
  let failed = '';
  let rest = '';
  harness.stdout.on('data', (chunk) => {
    const lines = (rest + chunk).split('\n');
    rest = lines.pop();
    for (const line of lines) {
      answered += 1;
      if (!failed && !line.startsWith('{"ok":true')) failed = line;
    }
  });
  for (let i = 0; i < count; i++) {
    const gender = i % 3 === 0 ? 'female' : i % 3 === 1 ? 'male' : null;
    const line = JSON.stringify({ cmd: 'create_patient', args: { data: { name: `Patient ${i}`, gender } } }) + '\n';
    if (!harness.stdin.write(line)) await once(harness.stdin, 'drain');
  }
  harness.stdin.end();
  const [code] = await once(harness, 'close');
  if (code !== 0 || failed || answered !== count) throw new Error(`could not create ${count} patients: ${failed || `exit ${code}, ${answered} answers`}`);
}
