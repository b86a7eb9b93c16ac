// The running program's endpoint under load, spoken to with the official MCP client:
// fifty clients at once beside sixteen idle sockets and one more client; every call
// gets its answer, and the idle sockets are closed at the request deadline.
// Usage: node endpoint_sdk.mjs <url> <token>
import net from "node:net";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";

const [address, token] = process.argv.slice(2);
const url = new URL(address);
const requestInit = { headers: { Authorization: `Bearer ${token}` } };

async function call(name) {
    const client = new Client({ name, version: "1.0.0" });
    try {
        await client.connect(new StreamableHTTPClientTransport(url, { requestInit }));
        const result = await client.callTool({ name: "get_active_project", arguments: {} });
        return result.isError ? `tool error: ${result.content?.[0]?.text}` : "answered";
    } catch (error) {
        return `failed: ${error.message}${error.cause ? " (" + error.cause.message + ")" : ""}`;
    } finally {
        await client.close().catch(() => {});
    }
}

const idle = [];
const closedAfter = [];
const opened = performance.now();
for (let i = 0; i < 16; i++) {
    const socket = net.connect(Number(url.port), "127.0.0.1");
    socket.on("error", () => {});
    socket.on("close", () => closedAfter.push((performance.now() - opened) / 1000));
    idle.push(socket);
}
await Promise.all(idle.map((s) => new Promise((done) => s.once("connect", done))));

const outcomes = await Promise.all([call("beside-idle"), ...Array.from({ length: 50 }, (_, i) => call(`load-${i}`))]);
const failures = outcomes.filter((o) => o !== "answered");
console.log(`${outcomes.length - failures.length} of ${outcomes.length} calls answered`);
if (failures.length) {
    console.log([...new Set(failures)].join("\n"));
    process.exit(1);
}

// Idle sockets cannot hold the endpoint: each is closed within a few seconds.
const deadline = performance.now() + 30000;
while (closedAfter.length < idle.length && performance.now() < deadline)
    await new Promise((done) => setTimeout(done, 100));
if (closedAfter.length < idle.length) {
    console.log(`${idle.length - closedAfter.length} idle sockets still open after 30 s`);
    process.exit(1);
}
console.log(`idle sockets closed after ${Math.max(...closedAfter).toFixed(1)} s at most`);
