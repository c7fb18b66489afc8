// Manual comparison: the npm package dxf-parser reading the benchmark DXF
// file, in MiB/s, with the peak resident size of the process. Not part of
// CI; bench/README.md has the commands (dxf-parser is installed into the
// build folder, never into the repository).
//
//   NODE_PATH=build/node/node_modules node bench/dxf_parser_bench.js FILE [RUNS]
'use strict';

const fs = require('fs');
const loaded = require('dxf-parser');
const DxfParser = loaded.DxfParser || loaded.default || loaded;

const file = process.argv[2];
const runs = Number(process.argv[3] || 5);
if (!file || !(runs > 0)) {
  console.error('usage: node bench/dxf_parser_bench.js FILE [RUNS]');
  process.exit(2);
}

const bytes = fs.statSync(file).size;
const mib = bytes / (1024 * 1024);
const times = [];
let entities = 0;
for (let i = 0; i < runs; ++i) {
  const start = process.hrtime.bigint();
  // Read and decode inside the timing, as the C++ readers do.
  const text = fs.readFileSync(file, 'latin1');
  const dxf = new DxfParser().parseSync(text);
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  entities = dxf.entities.length;
  times.push(ms);
  console.log(`run ${i + 1}: ${ms.toFixed(0)} ms, ${(mib / (ms / 1000)).toFixed(1)} MiB/s`);
}
times.sort((a, b) => a - b);
const best = times[0];
const median = times[Math.floor(times.length / 2)];
const peakMiB = process.resourceUsage().maxRSS / 1024;  // maxRSS is in KiB
console.log(`dxf-parser ${require('dxf-parser/package.json').version}, node ${process.version}: ` +
            `${bytes} bytes, ${entities} entities; ` +
            `median ${median.toFixed(0)} ms = ${(mib / (median / 1000)).toFixed(1)} MiB/s, ` +
            `best ${(mib / (best / 1000)).toFixed(1)} MiB/s; peak RSS ${peakMiB.toFixed(0)} MiB ` +
            `(${(peakMiB / mib).toFixed(1)} x the file)`);
