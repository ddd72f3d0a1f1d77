// Reads the PNGs the browser writes (8 bits a channel, not interlaced) with Node's zlib alone, and
// the two questions the tests ask of a screenshot: is it one colour, and how much of it differs
// from another.
import { inflateSync } from "node:zlib";

const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
const channelsOf = { 0: 1, 2: 3, 4: 2, 6: 4 }; // grey, RGB, grey + alpha, RGBA

function paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

function predict(filter, left, up, upLeft, name) {
    switch (filter) {
    case 0: return 0;
    case 1: return left;
    case 2: return up;
    case 3: return (left + up) >> 1;
    case 4: return paeth(left, up, upLeft);
    default: throw new Error(`${name}: unknown row filter ${filter}`);
    }
}

/// { width, height, channels, pixels } with the rows unfiltered, top row first.
export function decodePng(buffer, name = "PNG") {
    if (!buffer.subarray(0, 8).equals(signature)) throw new Error(`${name}: not a PNG`);
    let header = null;
    const data = [];
    for (let at = 8; at + 8 <= buffer.length;) {
        const length = buffer.readUInt32BE(at);
        const type = buffer.toString("latin1", at + 4, at + 8);
        const body = buffer.subarray(at + 8, at + 8 + length);
        if (type === "IHDR") header = body;
        else if (type === "IDAT") data.push(body);
        else if (type === "IEND") break;
        at += 12 + length;
    }
    if (!header) throw new Error(`${name}: no IHDR chunk`);
    const width = header.readUInt32BE(0), height = header.readUInt32BE(4);
    const depth = header[8], colour = header[9], interlace = header[12];
    const channels = channelsOf[colour];
    if (depth !== 8 || !channels || interlace !== 0)
        throw new Error(`${name}: only 8-bit, non-interlaced grey or RGB(A) is read (depth ${depth}, colour ${colour})`);

    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    if (raw.length < height * (stride + 1)) throw new Error(`${name}: image data is short`);
    const pixels = new Uint8Array(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = y * stride;
        for (let x = 0; x < stride; ++x) {
            const left = x >= channels ? pixels[out + x - channels] : 0;
            const up = y > 0 ? pixels[out - stride + x] : 0;
            const upLeft = y > 0 && x >= channels ? pixels[out - stride + x - channels] : 0;
            pixels[out + x] = (line[x] + predict(filter, left, up, upLeft, name)) & 255;
        }
    }
    return { width, height, channels, pixels };
}

/// The colour of every pixel when they are all the same, otherwise null.
export function singleColour(image) {
    const { channels, pixels } = image;
    for (let i = channels; i < pixels.length; ++i)
        if (pixels[i] !== pixels[i % channels]) return null;
    return Array.from(pixels.subarray(0, channels));
}

/// How many pixels of two images of one size differ by more than `tolerance` in some channel.
export function differingPixels(a, b, tolerance = 0) {
    if (a.width !== b.width || a.height !== b.height || a.channels !== b.channels)
        throw new Error(`images differ in shape: ${a.width}x${a.height}x${a.channels} and ${b.width}x${b.height}x${b.channels}`);
    let count = 0;
    for (let i = 0; i < a.pixels.length; i += a.channels)
        for (let c = 0; c < a.channels; ++c)
            if (Math.abs(a.pixels[i + c] - b.pixels[i + c]) > tolerance) {
                ++count;
                break;
            }
    return count;
}

/// The part of an image inside { x, y, width, height }, as an image of its own.
export function crop(image, { x, y, width, height }) {
    const { channels } = image;
    const pixels = new Uint8Array(width * height * channels);
    for (let row = 0; row < height; ++row) {
        const from = ((y + row) * image.width + x) * channels;
        pixels.set(image.pixels.subarray(from, from + width * channels), row * width * channels);
    }
    return { width, height, channels, pixels };
}
