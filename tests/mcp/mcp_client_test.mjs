// Drives `taiyi-cli mcp` with the official MCP TypeScript SDK: lists what the server offers,
// calls every tool once and compares the result with `taiyi-cli … --json` for the same input,
// reads a case resource and the prompts, refuses a write without --allow-write and stores one
// with it, cancels a long 择时, and sends malformed messages.
// Usage: node mcp_client_test.mjs PATH/TO/taiyi-cli   (exit 77: the SDK is not installed)
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
if (!existsSync(join(here, "node_modules", "@modelcontextprotocol", "sdk"))) {
  console.log("tests/mcp/node_modules 不存在（scripts/setup.sh 会安装）：跳过");
  process.exit(77);
}
const { Client } = await import("@modelcontextprotocol/sdk/client/index.js");
const { StdioClientTransport } = await import("@modelcontextprotocol/sdk/client/stdio.js");

const cliPath = process.argv[2];
const dataDir = mkdtempSync(join(tmpdir(), "taiyi-mcp-"));
const env = { ...process.env, TAIYI_DATA_DIR: dataDir, QT_QPA_PLATFORM: "offscreen" };

// `taiyi-cli ARGS --json`: one document, or the list of a JSON Lines output.
function cli(args, lines = false) {
  const out = execFileSync(cliPath, [...args, "--json"], { env, encoding: "utf8" });
  return lines ? out.split("\n").filter(Boolean).map((l) => JSON.parse(l)) : JSON.parse(out);
}

async function connect(extra = []) {
  const client = new Client({ name: "taiyi-test", version: "1.0.0" });
  await client.connect(new StdioClientTransport({ command: cliPath, args: ["mcp", ...extra], env, stderr: "pipe" }));
  return client;
}

const seededId = cli(["case", "add", "--date", "1985-03-04", "--time", "10:20", "--name", "张三",
                      "--category", "家人", "--comment", "早年丧父，中年经商"]).id;
const client = await connect();
try {
  // What the server offers.
  const tools = (await client.listTools()).tools;
  assert.deepEqual(tools.map((t) => t.name).sort(), [
    "add_case", "case_report", "chart", "due_judgements", "find_cases", "flow_chart", "four_pillars",
    "list_cases", "list_judgements", "lunar_date", "reverse_pillars", "search_cases",
    "search_cases_by_chart", "select_times", "show_case", "solar_date", "solar_terms",
    "update_case_comment"]);
  const chartTool = tools.find((t) => t.name === "chart");
  assert.deepEqual(chartTool.inputSchema.properties.kind.enum, ["命局", "年局", "月局", "日局", "时局"]);
  const resources = [];
  for (let cursor; ; ) {
    const page = await client.listResources(cursor === undefined ? {} : { cursor });
    resources.push(...page.resources.map((r) => r.uri));
    if ((cursor = page.nextCursor) === undefined) break;
  }
  assert.ok(resources.includes("taiyi://categories") && resources.includes(`taiyi://case/${seededId}`));
  assert.ok(resources.some((u) => u.startsWith("taiyi://star/")) && resources.includes("taiyi://ju/1001"));
  const templates = (await client.listResourceTemplates()).resourceTemplates.map((t) => t.uriTemplate);
  assert.deepEqual(templates, ["taiyi://case/{id}", "taiyi://star/{key}", "taiyi://ju/{number}"]);
  assert.deepEqual((await client.listPrompts()).prompts.map((p) => p.name), ["解读命局", "择时"]);

  // Every tool once, against the command line.  result(structured) picks what to compare.
  const calls = [
    ["chart", { date: "1990-05-12", time: "08:30", female: true, name: "王五" },
     ["chart", "--date", "1990-05-12", "--time", "08:30", "--female", "--name", "王五"]],
    ["chart", { kind: "年局", date: "-0120-03-01", province: "福建省", city: "福州市", set: { iDate: 1 } },
     ["chart", "--kind", "年局", "--date", "-0120-03-01", "--province", "福建省", "--city", "福州市", "--set", "iDate=1"]],
    ["chart", { case: seededId }, ["chart", "--case", String(seededId)]],
    ["flow_chart", { date: "1990-05-12", flow: "年", flowDate: "2024-06-01" },
     ["chart", "--date", "1990-05-12", "--flow", "年", "--flow-date", "2024-06-01"]],
    ["select_times", { kind: "日局", from: "2024-01-01", to: "2024-02-15", limit: 5, dun: "阳遁" },
     ["select", "--kind", "日局", "--from", "2024-01-01", "--to", "2024-02-15", "--limit", "5", "--yang"],
     (s) => s.periods, true],
    ["lunar_date", { date: "2024-02-10" }, ["lunar", "2024-02-10"]],
    ["solar_date", { date: "2023-02-01", leap: true }, ["solar", "2023-02-01", "--leap"]],
    ["solar_terms", { year: 2024 }, ["terms", "2024"], (s) => s.terms, true],
    ["four_pillars", { date: "2024-02-10", time: "23:30", zishi: true }, ["pillars", "2024-02-10 23:30", "--zishi"]],
    ["reverse_pillars", { year: "甲辰", month: "丙寅", day: "戊午", hour: "壬子", from: 2000 },
     ["reverse-pillars", "甲辰", "丙寅", "戊午", "壬子", "--from", "2000"]],
    ["list_cases", {}, ["case", "list"], (s) => s.cases, true],
    ["find_cases", { keywords: ["张三", "家人"] }, ["case", "find", "张三", "家人"], (s) => s.cases, true],
    ["search_cases", { name: "张", fromYear: 1980, toYear: 1990 },
     ["case", "search", "--name", "张", "--years", "1980", "1990"], (s) => s.cases, true],
    ["search_cases_by_chart", { dun: "阳遁" }, ["case", "search", "--chart", "--yang"], (s) => s.cases, true],
    ["show_case", { id: seededId }, ["case", "show", String(seededId)]],
  ];
  for (const [name, args, cliArgs, pick = (s) => s, lines = false] of calls) {
    const result = await client.callTool({ name, arguments: args });
    assert.equal(result.isError, false, `${name}: ${result.content[0].text}`);
    assert.deepEqual(pick(result.structuredContent), cli(cliArgs, lines), name);
    assert.deepEqual(JSON.parse(result.content[0].text), result.structuredContent, name);
  }
  assert.ok((await client.callTool({ name: "chart", arguments: { date: "1990-05-12" } })).content[1].text.includes("星盘分析"));

  // Pictures and files.
  const drawn = await client.callTool({ name: "chart", arguments: { date: "1990-05-12", image: true } });
  const image = drawn.content.find((c) => c.type === "image");
  assert.equal(image.mimeType, "image/png");
  assert.equal(Buffer.from(image.data, "base64").subarray(1, 4).toString(), "PNG");
  const report = await client.callTool({ name: "case_report", arguments: { id: seededId } });
  assert.equal(report.isError, false);
  assert.ok(report.content.some((c) => c.type === "text" && c.text.includes("早年丧父")));
  const pdf = report.content.find((c) => c.type === "resource").resource;
  assert.equal(pdf.mimeType, "application/pdf");
  assert.equal(Buffer.from(pdf.blob, "base64").subarray(0, 5).toString(), "%PDF-");

  // A user's mistake is a tool error with the program's message, never a protocol error.
  const mistakes = [
    ["chart", { date: "1990-13-01" }, "不存在这个日期"],
    ["chart", { date: "1990/05/12" }, "日期格式应为 YYYY-MM-DD"],
    ["chart", { date: "0000-01-01" }, "年份必须在-4713到9999年之间"],
    ["chart", { kind: "周局", date: "1990-05-12" }, "未知的局类型"],
    ["chart", { time: "08:30" }, "缺少参数 date"],
    ["chart", { date: "1990-05-12", lon: 500 }, "经度必须是-180到180之间的数"],
    ["chart", { date: "1990-05-12", colour: "红" }, "未知的参数: colour"],
    ["chart", { date: "1990-05-12", name: "x".repeat((1 << 20) + 1) }, "超过 1 MB"],
    ["flow_chart", { kind: "年局", date: "1990-05-12", flow: "年", flowDate: "2024-01-01" }, "未知的参数: kind"],
    ["select_times", { kind: "命局", from: "2024-01-01", to: "2024-01-02" }, "未知的局类型"],
    ["select_times", { kind: "日局", from: "2024-02-01", to: "2024-01-01" }, "结束日期不能早于起始日期"],
    ["select_times", { kind: "日局", from: "2024-01-01", to: "2024-01-02", gate: ["东门"] }, "gate"],
    ["select_times", { kind: "日局", from: "2024-01-01", to: "2024-01-02", limit: 0 }, "参数 limit 应在 1 到 1000 之间"],
    ["lunar_date", { date: "2023-02-29" }, "不存在这个日期"],
    ["solar_terms", { year: "二〇二四" }, "参数 year 应为整数"],
    ["reverse_pillars", { year: "甲丑", month: "丙寅", day: "戊午", hour: "壬子" }, "不存在"],
    ["find_cases", { keywords: [" "] }, "请输入要查找的关键字"],
    ["search_cases", { fromYear: 3000, toYear: 3001 }, "年份必须在-850到2100年之间"],
    ["show_case", { id: 999999 }, "没有这个案例！"],
    ["add_case", { date: "1990-05-12", category: "家人" }, "--allow-write"],
    ["update_case_comment", { id: seededId, comment: "x" }, "--allow-write"],
  ];
  for (const [name, args, message] of mistakes) {
    const result = await client.callTool({ name, arguments: args });
    assert.equal(result.isError, true, `${name} ${JSON.stringify(args).slice(0, 80)}`);
    assert.ok(result.content[0].text.includes(message), `${name}: ${result.content[0].text}`);
  }
  await assert.rejects(client.callTool({ name: "no_such_tool", arguments: {} }), /-32602/);

  // A case resource: its fields as `case show`, its chart as `chart --case`.
  const read = await client.readResource({ uri: `taiyi://case/${seededId}` });
  const stored = JSON.parse(read.contents[0].text);
  const { chart, ...fields } = stored;
  assert.deepEqual(fields, cli(["case", "show", String(seededId)]));
  assert.deepEqual(chart, cli(["chart", "--case", String(seededId)]));
  assert.ok(JSON.parse((await client.readResource({ uri: "taiyi://categories" })).contents[0].text).categories.includes("家人"));
  assert.ok((await client.readResource({ uri: "taiyi://star/WenChang" })).contents[0].text.length > 0);
  await assert.rejects(client.readResource({ uri: "taiyi://case/999999" }), /-32002/);
  const prompt = await client.getPrompt({ name: "解读命局", arguments: { case: String(seededId) } });
  assert.ok(prompt.messages[0].content.text.includes("早年丧父") && prompt.messages[0].content.text.includes("星盘分析"));
  const selecting = await client.getPrompt({ name: "择时", arguments: { purpose: "开业", from: "2025-01-01", to: "2025-03-31" } });
  assert.ok(selecting.messages[0].content.text.includes("select_times"));

  // A long 择时 is cancelled: the server is free again at once.
  const controller = new AbortController();
  const long = client.callTool({ name: "select_times", arguments: {
    kind: "时局", from: "-4000-01-01", to: "9000-12-31", limit: 1000, host: ["1"], guest: ["1"], fixed: ["1"] } },
    undefined, { signal: controller.signal, timeout: 600000 });
  setTimeout(() => controller.abort("测试取消"), 1000);
  await assert.rejects(long);
  const started = Date.now();
  assert.equal((await client.callTool({ name: "lunar_date", arguments: { date: "2024-02-10" } })).isError, false);
  assert.ok(Date.now() - started < 5000, `the cancelled scan went on: ${Date.now() - started} ms`);
} finally {
  await client.close();
}

// Writes: refused above; allowed with --allow-write, through the command line's paths.
const writer = await connect(["--allow-write"]);
try {
  const added = await writer.callTool({ name: "add_case", arguments: {
    date: "1972-11-05", time: "06:15", name: "李四", category: "亲戚朋友", comment: "由助手存入" } });
  assert.equal(added.isError, false, added.content[0].text);
  const id = added.structuredContent.id;
  assert.equal(cli(["case", "show", String(id)]).comment, "由助手存入");
  assert.equal(cli(["case", "show", String(id)]).name, "李四");
  const updated = await writer.callTool({ name: "update_case_comment", arguments: { id, comment: "批注已改" } });
  assert.equal(updated.isError, false, updated.content[0].text);
  const shown = cli(["case", "show", String(id)]);
  assert.equal(shown.comment, "批注已改");
  assert.equal(shown.date, "1972-11-05");
  const refused = await writer.callTool({ name: "add_case", arguments: { date: "1972-11-05", category: "没有的类别" } });
  assert.ok(refused.isError && refused.content[0].text.includes("没有这个类别"));
} finally {
  await writer.close();
}

// Malformed messages, written by hand since the SDK sends none: each gets the JSON-RPC error
// it calls for (with the id of the reply), and the server goes on.
const raw = [
  [1, "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/list\"}", (r) => r.error.code === -32600],
  [2, "{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"initialize\",\"params\":{\"protocolVersion\":\"1999-01-01\",\"capabilities\":{},\"clientInfo\":{\"name\":\"x\",\"version\":\"1\"}}}",
   (r) => r.result.protocolVersion === "2025-06-18"],
  [null, "this is not json", (r) => r.error.code === -32700 && r.id === null],
  [null, "{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":", (r) => r.error.code === -32700],
  [4, "{\"id\":4,\"jsonrpc\":\"1.0\",\"method\":\"ping\"}", (r) => r.id === 4 && r.error.code === -32600],
  [5, "{\"jsonrpc\":\"2.0\",\"id\":5}", (r) => r.error.code === -32600],
  [null, "{\"jsonrpc\":\"2.0\",\"id\":{\"a\":1},\"method\":\"ping\"}", (r) => r.error.code === -32600],
  [null, "[{\"jsonrpc\":\"2.0\",\"id\":6,\"method\":\"ping\"}]", (r) => r.error.code === -32600],
  [7, "{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"no/such\"}", (r) => r.error.code === -32601],
  [8, "{\"jsonrpc\":\"2.0\",\"id\":8,\"method\":\"tools/call\",\"params\":[1]}", (r) => r.error.code === -32602],
  [9, "{\"jsonrpc\":\"2.0\",\"id\":9,\"method\":\"tools/call\",\"params\":{\"arguments\":{}}}", (r) => r.error.code === -32602],
  [10, "{\"jsonrpc\":\"2.0\",\"id\":10,\"method\":\"resources/read\",\"params\":{}}", (r) => r.error.code === -32602],
  [11, "{\"jsonrpc\":\"2.0\",\"id\":11,\"method\":\"prompts/get\",\"params\":{\"name\":\"解读命局\",\"arguments\":{\"case\":\"x\"}}}", (r) => r.error.code === -32602],
  [12, `{"jsonrpc":"2.0","id":12,"method":"resources/read","params":{"uri":"${"a".repeat((1 << 20) + 1)}"}}`, (r) => r.error.code === -32602],
  [13, "{\"jsonrpc\":\"2.0\",\"id\":13,\"method\":\"tools/call\",\"params\":{\"name\":\"chart\",\"arguments\":\"1990\"}}", (r) => r.result.isError === true],
  [14, "{\"jsonrpc\":\"2.0\",\"id\":14,\"method\":\"ping\"}", (r) => r.id === 14 && r.result !== undefined],
];
const server = spawn(cliPath, ["mcp"], { env, stdio: ["pipe", "pipe", "inherit"] });
let output = "";
server.stdout.setEncoding("utf8").on("data", (d) => { output += d; });
for (const [, line] of raw) server.stdin.write(line + "\n");
server.stdin.end();
await new Promise((done) => server.on("close", done));
// Replies come in any order (ping and unreadable lines are answered at once): those with an id
// are matched by it, those without one (the message had none that could be read) in turn.
const replies = output.split("\n").filter(Boolean).map((l) => JSON.parse(l));
assert.equal(replies.length, raw.length, output);
const anonymous = replies.filter((r) => r.id === null);
for (const [id, line, check] of raw) {
  const reply = id === null ? anonymous.shift() : replies.find((r) => r.id === id);
  assert.ok(reply && check(reply), `${line.slice(0, 80)} -> ${JSON.stringify(reply)}`);
}

rmSync(dataDir, { recursive: true, force: true });
console.log("mcp client test: ok");
