// Serves a folder on 127.0.0.1 (the web build's bin/): node serve.mjs FOLDER [PORT].
// Port 0 (the default) takes a free one; the address is printed on the first line.
//
// Each file goes out compressed when the browser accepts it. A file the build
// compressed (FILE.br, FILE.gz beside it, web/precompress.mjs) goes as one of
// those copies, brotli before gzip, while they are newer than the file; a file
// without copies is compressed here (brotli, else gzip) once, when first asked
// for, and kept while it stays as it is.
// Caching: a name that carries its content's hash (velkaro.3f2a9c0d.wasm, a
// packed file's cards_<md5>.zip) is kept by the browser for a year without
// asking again; every other name (the page, and files whose name stays the
// same from build to build) is asked for again each time and answered 304 Not
// Modified while its content is the same.
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readFile, stat } from 'node:fs/promises';
import { COPIES, STORED } from './precompress.mjs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { promisify } from 'node:util';
import { brotliCompress, constants as zlib, gzip } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
};
// A name whose content hash is part of it: "name.<8 or more hex digits>.ext",
// or a packed file's "name_<32 hex digits>.ext".
const HASHED = /(\.[0-9a-f]{8,}|_[0-9a-f]{32})\.[a-z0-9]+$/i;
export const IMMUTABLE = 'public, max-age=31536000, immutable';
export const REVALIDATE = 'no-cache';

const compressors = {
  br: (body) => promisify(brotliCompress)(body, {
    params: { [zlib.BROTLI_PARAM_QUALITY]: 9, [zlib.BROTLI_PARAM_SIZE_HINT]: body.length } }),
  gzip: (body) => promisify(gzip)(body, { level: 6 }),
};

// The encoding to send for an Accept-Encoding header: brotli before gzip, none
// when neither is accepted (a q=0 refuses one).
export function chooseEncoding(accept = '', offered = ['br', 'gzip']) {
  const accepted = new Map();
  for (const part of String(accept).toLowerCase().split(',')) {
    const [name, ...rest] = part.trim().split(';');
    if (!name) continue;
    const q = rest.map((p) => /^\s*q=([0-9.]+)\s*$/.exec(p)).find(Boolean);
    accepted.set(name, q ? Number(q[1]) : 1);
  }
  const ok = (name) => (accepted.has(name) ? accepted.get(name) > 0 : (accepted.get('*') ?? 0) > 0);
  return offered.find(ok) ?? null;
}

// `onRequest`, when given, hears the path of every request that reaches the server.
// `alter(path, body)`, when given, may answer other bytes for a file (a test's
// damage in transit): a Buffer is sent as it is, uncompressed and never 304.
// `answer(path)`, when given, may answer a request in place of the file, as a
// broken or slow network would (a test's): null (or a promise of null) serves
// the file as usual, {status, contentType, body} is sent as it is, 'cut' drops
// the connection with no answer; a promise holds the request until it settles.
export function serve(folder, port = 0, { onRequest, alter, answer } = {}) {
  const root = resolve(folder);
  // path → { stamp (size and modification time), body, tag, variants: encoding → Promise<Buffer|null> }
  const kept = new Map();

  async function entryOf(file, info) {
    const stamp = `${info.size}:${info.mtimeMs}`;
    let entry = kept.get(file);
    if (!entry || entry.stamp !== stamp) {
      const body = await readFile(file);
      entry = { stamp, body, tag: createHash('sha1').update(body).digest('base64url').slice(0, 20), variants: new Map(),
                copies: builtCopies(file, info.mtimeMs) };
      kept.set(file, entry);
    }
    return entry;
  }

  // The build's copies of a file that are newer than it: encoding → Buffer.
  async function builtCopies(file, mtimeMs) {
    const copies = new Map();
    for (const [encoding, suffix] of Object.entries(COPIES)) {
      try {
        if ((await stat(file + suffix)).mtimeMs >= mtimeMs) copies.set(encoding, await readFile(file + suffix));
      } catch {}
    }
    return copies;
  }

  // The compressed body for `encoding`, made once; null when it would not be smaller.
  function variantOf(entry, encoding) {
    if (!entry.variants.has(encoding)) {
      entry.variants.set(encoding, compressors[encoding](entry.body)
        .then((packed) => (packed.length < entry.body.length * 0.95 ? packed : null))
        .catch(() => null));
    }
    return entry.variants.get(encoding);
  }

  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
      if (onRequest) onRequest(path);
      const instead = answer ? await answer(path) : null;
      if (instead === 'cut') {
        request.socket.destroy();
        return;
      }
      if (instead) {
        const body = Buffer.from(instead.body ?? '');
        response.writeHead(instead.status ?? 200, { 'Content-Type': instead.contentType || 'application/octet-stream',
                                                    'Cache-Control': 'no-store', 'Content-Length': body.length });
        response.end(request.method === 'HEAD' ? undefined : body);
        return;
      }
      const file = normalize(join(root, path === '/' ? '/velkaro.html' : path));
      // Nothing outside the folder is served.
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
      const info = await stat(file);
      if (!info.isFile()) throw Object.assign(new Error('folder'), { code: 'ENOENT' });
      const entry = await entryOf(file, info);
      const extension = extname(file).toLowerCase();
      const altered = alter ? alter(path, entry.body) : null;
      if (altered) {
        response.writeHead(200, { 'Content-Type': TYPES[extension] || 'application/octet-stream',
                                  'Cache-Control': HASHED.test(file) ? IMMUTABLE : REVALIDATE,
                                  'Content-Length': altered.length });
        response.end(request.method === 'HEAD' ? undefined : altered);
        return;
      }
      const accept = request.headers['accept-encoding'];
      const copies = await entry.copies;
      let encoding = null;
      let packed = null;
      if (copies.size) {
        encoding = chooseEncoding(accept, Object.keys(COPIES).filter((e) => copies.has(e)));
        packed = encoding ? copies.get(encoding) : null;
      } else if (!STORED.has(extension)) {
        encoding = chooseEncoding(accept);
        packed = encoding ? await variantOf(entry, encoding) : null;
      }
      const body = packed ?? entry.body;
      const tag = `"${entry.tag}${packed ? `-${encoding}` : ''}"`;
      const headers = {
        'Content-Type': TYPES[extension] || 'application/octet-stream',
        'Cache-Control': HASHED.test(file) ? IMMUTABLE : REVALIDATE,
        'ETag': tag,
        'Vary': 'Accept-Encoding',
      };
      const asked = String(request.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
      if (asked.includes(tag) || asked.includes('*')) {
        response.writeHead(304, headers);
        response.end();
        return;
      }
      if (packed) headers['Content-Encoding'] = encoding;
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch (e) {
      response.writeHead(e.code === 'ENOENT' ? 404 : 500, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-store' });
      response.end(e.code === 'ENOENT' ? 'not found' : 'server error');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const folder = process.argv[2] || '.';
  const server = await serve(folder, Number(process.argv[3] || 0));
  console.log(`Serving ${folder} at http://127.0.0.1:${server.address().port}/velkaro.html (Ctrl-C ends)`);
}
