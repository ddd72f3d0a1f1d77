// Fingers on the page through CDP's Input.dispatchTouchEvent: each event carries every finger that
// is down, so the page sees real multi-touch (two touches at once, one moving while the other holds),
// which Playwright's single-point tap cannot give.
export class Fingers {
    constructor(cdp) {
        this.cdp = cdp;
        this.down_ = new Map(); // id -> { x, y }
    }

    points() {
        return [...this.down_].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 }));
    }

    send(type) {
        return this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: this.points() });
    }

    async down(id, x, y) {
        if (this.down_.has(id)) throw new Error(`finger ${id} is already down`);
        this.down_.set(id, { x, y });
        await this.send("touchStart");
    }

    async move(id, x, y) {
        if (!this.down_.has(id)) throw new Error(`finger ${id} is not down`);
        this.down_.set(id, { x, y });
        await this.send("touchMove");
    }

    /// The fingers still down stay in the event, so only this one is released (Chromium compares
    /// each event's points with the last one's and releases those that are gone).
    async up(id) {
        if (!this.down_.delete(id)) throw new Error(`finger ${id} is not down`);
        await this.send("touchEnd");
    }

    /// Moves one finger in a straight line, `steps` moves with `stepMs` between them.
    async drag(id, to, { steps = 10, stepMs = 16 } = {}) {
        const from = this.down_.get(id);
        if (!from) throw new Error(`finger ${id} is not down`);
        for (let k = 1; k <= steps; ++k) {
            await this.move(id, from.x + ((to.x - from.x) * k) / steps, from.y + ((to.y - from.y) * k) / steps);
            if (stepMs) await new Promise((r) => setTimeout(r, stepMs));
        }
    }

    async releaseAll() {
        if (this.down_.size === 0) return;
        this.down_.clear();
        await this.send("touchEnd");
    }
}
