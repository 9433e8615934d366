// Compresses the web page's files once, at build time: beside each file of
// FOLDER (and of its content/packed/) whose format is not compressed already,
// FILE.br (brotli) and FILE.gz (gzip), which web/serve.mjs sends as they are.
// A copy is made again only when its file has changed since (a newer
// modification time); a file that compression would not make 5 % smaller gets
// none, and a stale copy of it goes. A file named after --gzip-only gets no
// brotli copy (and loses an old one), so it goes as gzip.
//   node web/precompress.mjs FOLDER [--gzip-only NAME]…
import { readdir, readFile, stat, unlink, writeFile } from 'node:fs/promises';
import { basename, extname, join } from 'node:path';
import { promisify } from 'node:util';
import { brotliCompress, constants as zlib, gzip } from 'node:zlib';

// What web/serve.mjs sends as stored: already compressed in its own format.
export const STORED = new Set(['.png', '.jpg', '.jpeg', '.webp', '.gz', '.br', '.zip', '.ogg', '.mp3']);
// The copies, by the encoding a browser names, in the order they are preferred.
export const COPIES = { br: '.br', gzip: '.gz' };
const MAX_PARALLEL = 4;

// Brotli's best quality takes about 7 s a megabyte: large files take quality 9.
const BEST_QUALITY_BELOW = 2 * 1024 * 1024;

const compressors = {
  br: (body) => promisify(brotliCompress)(body, {
    params: { [zlib.BROTLI_PARAM_QUALITY]: body.length < BEST_QUALITY_BELOW ? 11 : 9, [zlib.BROTLI_PARAM_LGWIN]: 24,
              [zlib.BROTLI_PARAM_SIZE_HINT]: body.length } }),
  gzip: (body) => promisify(gzip)(body, { level: 9 }),
};

const newer = async (copy, than) => {
  try {
    return (await stat(copy)).mtimeMs >= than;
  } catch {
    return false;
  }
};

async function precompress(file, gzipOnly) {
  const info = await stat(file);
  let body = null;
  for (const [encoding, suffix] of Object.entries(COPIES)) {
    const copy = file + suffix;
    if (encoding === 'br' && gzipOnly) {
      await unlink(copy).catch(() => {});
      continue;
    }
    if (await newer(copy, info.mtimeMs)) continue;
    body ??= await readFile(file);
    const packed = await compressors[encoding](body);
    if (packed.length < body.length * 0.95)
      await writeFile(copy, packed);
    else
      await unlink(copy).catch(() => {});
  }
}

async function filesOf(folder) {
  const entries = await readdir(folder, { withFileTypes: true }).catch(() => []);
  return entries.filter((e) => e.isFile() && !STORED.has(extname(e.name).toLowerCase())).map((e) => join(folder, e.name));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  let [folder, ...rest] = process.argv.slice(2);
  const gzipOnly = new Set();
  for (let i = 0; i < rest.length; i += 2) {
    if (rest[i] !== '--gzip-only' || !rest[i + 1]) folder = null;
    else gzipOnly.add(rest[i + 1]);
  }
  if (!folder) {
    console.error('usage: node web/precompress.mjs FOLDER [--gzip-only NAME]…');
    process.exit(2);
  }
  const queue = [...await filesOf(folder), ...await filesOf(join(folder, 'content/packed'))];
  await Promise.all(Array.from({ length: MAX_PARALLEL }, async () => {
    while (queue.length) {
      const file = queue.shift();
      await precompress(file, gzipOnly.has(basename(file)));
    }
  }));
}
