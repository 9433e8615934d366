// Writes the page's second package: the packed files the map and what comes
// after it need, which the page downloads once the game's code is in, while the
// game builds its boot screen (web/velkaro-pre.js reads it into the game's file
// system). The first package (velkaro.data) holds what the boot screen needs,
// and the game's start waits for it alone.
//
// The files are the top level of FOLDER whose names carry their content's MD5
// (NAME_<32 hex>.EXT), but those a pattern of --except names (the files the game
// fetches one by one when first needed), and each --file SOURCE@PATH.
//
// The format, read back by velkaro-pre.js:
//   "VKC1", the length N of the list (4 bytes, little-endian), the list (N bytes
//   of UTF-8 JSON: [[path, size], …]), then each file's bytes in the list's order.
//
//   node web/pack-content.mjs OUT --folder FOLDER@PATH [--except GLOB]… [--file SOURCE@PATH]…
import { readdirSync, readFileSync, statSync, writeFileSync, renameSync } from 'node:fs';
import { join } from 'node:path';

export const MAGIC = 'VKC1';
// A name the first package's build leaves out (its --exclude-file pattern: the same rule).
export const HASHED = /_[0-9a-f]{32}\.[^/]*$/;

// A shell glob of one name (`*` and `?`) as a whole-name pattern.
const globToRegExp = (glob) =>
  new RegExp(`^${glob.replace(/[.+^${}()|[\]\\]/g, '\\$&').replace(/\*/g, '.*').replace(/\?/g, '.')}$`);

function parse(argv) {
  const [out, ...rest] = argv;
  if (!out || out.startsWith('--')) throw new Error('no output file named');
  const options = { out, folders: [], except: [], files: [] };
  for (let i = 0; i < rest.length; i += 2) {
    const [flag, value] = [rest[i], rest[i + 1]];
    if (value === undefined) throw new Error(`${flag} wants a value`);
    const pair = () => {
      const at = value.lastIndexOf('@');
      if (at <= 0 || !value.slice(at + 1).startsWith('/')) throw new Error(`${flag} ${value}: not SOURCE@/PATH`);
      return [value.slice(0, at), value.slice(at + 1)];
    };
    if (flag === '--folder') options.folders.push(pair());
    else if (flag === '--file') options.files.push(pair());
    else if (flag === '--except') options.except.push(globToRegExp(value));
    else throw new Error(`unknown option ${flag}`);
  }
  return options;
}

export function pack({ out, folders, except, files }) {
  const entries = [];
  for (const [source, path] of folders) {
    for (const name of readdirSync(source).sort()) {
      const file = join(source, name);
      if (!statSync(file).isFile() || !HASHED.test(name) || except.some((p) => p.test(name))) continue;
      entries.push([file, `${path.replace(/\/$/, '')}/${name}`]);
    }
  }
  for (const [source, path] of files) entries.push([source, path]);
  const bodies = entries.map(([source]) => readFileSync(source));
  const list = Buffer.from(JSON.stringify(entries.map(([, path], i) => [path, bodies[i].length])));
  const head = Buffer.alloc(8);
  head.write(MAGIC, 0, 'latin1');
  head.writeUInt32LE(list.length, 4);
  // Written beside and moved in whole: a build stopped half-way leaves no half package.
  writeFileSync(`${out}.part`, Buffer.concat([head, list, ...bodies]));
  renameSync(`${out}.part`, out);
  return entries.length;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  try {
    const count = pack(parse(process.argv.slice(2)));
    if (!count) throw new Error('no file to pack');
  } catch (e) {
    console.error(`pack-content: ${e.message}`);
    process.exit(1);
  }
}
