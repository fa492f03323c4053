#!/usr/bin/env python3
"""Figures of `taiyi-cli mcp`: start-to-ready time, the wall time of a chart tool call in a
running server (median of CALLS calls) and the server's memory after 10 and after 10,000 calls.

    python3 bench/mcp_bench.py build/bin/taiyi-cli [CALLS] [MEMORY_CALLS]

Runs in a fresh temporary application folder; talks JSON-RPC over the server's pipes.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

cli = sys.argv[1]
calls = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
memory_calls = int(sys.argv[3]) if len(sys.argv) > 3 else 10000


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


with tempfile.TemporaryDirectory() as data:
    env = dict(os.environ, TAIYI_DATA_DIR=data, QT_QPA_PLATFORM="offscreen")
    started = time.perf_counter()
    server = subprocess.Popen([cli, "mcp"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
    next_id = 0

    def request(method, params):
        global next_id
        next_id += 1
        server.stdin.write((json.dumps({"jsonrpc": "2.0", "id": next_id, "method": method,
                                        "params": params}) + "\n").encode())
        server.stdin.flush()
        reply = json.loads(server.stdout.readline())
        assert reply.get("id") == next_id and "result" in reply, reply
        return reply["result"]

    request("initialize", {"protocolVersion": "2025-06-18", "capabilities": {},
                           "clientInfo": {"name": "bench", "version": "1"}})
    request("tools/list", {})
    ready = time.perf_counter() - started
    print(f"start to ready (initialize and tools/list answered): {ready * 1000:.1f} ms")

    def chart(i):
        # A different moment every call: 1950-01-01 plus i days, at a different minute.
        day = 1 + i % 28
        month = 1 + (i // 28) % 12
        year = 1950 + (i // 336) % 70
        result = request("tools/call", {"name": "chart", "arguments": {
            "date": f"{year}-{month:02d}-{day:02d}", "time": f"{i % 24:02d}:{i % 60:02d}",
            "female": i % 2 == 1}})
        assert not result["isError"], result

    times = []
    for i in range(calls):
        t = time.perf_counter()
        chart(i)
        times.append(time.perf_counter() - t)
    times.sort()
    print(f"chart tool call, {calls} calls: median {statistics.median(times) * 1000:.2f} ms, "
          f"p90 {times[int(len(times) * 0.9)] * 1000:.2f} ms, max {times[-1] * 1000:.2f} ms")

    server.stdin.close()
    server.wait()

    # Memory is read after 10 and after memory_calls chart calls of a fresh server.
    server = subprocess.Popen([cli, "mcp"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
    next_id = 0
    request("initialize", {"protocolVersion": "2025-06-18", "capabilities": {},
                           "clientInfo": {"name": "bench", "version": "1"}})
    for i in range(10):
        chart(i)
    after_10 = rss_kb(server.pid)
    for i in range(10, memory_calls):
        chart(i)
    after_n = rss_kb(server.pid)
    print(f"memory (VmRSS): after 10 calls {after_10 / 1024:.1f} MB, after {memory_calls} calls "
          f"{after_n / 1024:.1f} MB, growth {(after_n - after_10) / 1024:+.1f} MB")
    server.stdin.close()
    server.wait()
