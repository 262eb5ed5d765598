#!/usr/bin/env python3
"""zeruru-sim on runs the simulation stops or that leave no readable log: the transcript comes out
whole (valid JSON to its end) with a failure that says why, and the process ends as the browser
did, also under the sanitizers (whose exit-time leak check used to cut the transcript)."""
import json
import subprocess
import sys
import tempfile

SIM = sys.argv[1]
# A session on a page that never ends it: the ten-second limit stops it.
TIME_LIMIT = {
    "sitePages": {"https://exam.example/start": "<html><body><script>"
                  "external.SB_Register(); console.log('" + "x" * 400 + "');"
                  "</script></body></html>"},
    "launch": "arsb:url=aHR0cHM6Ly9leGFtLmV4YW1wbGUvc3RhcnQ&v=1",
    "user": {"boxes": [{"text": "security processes", "key": "RETURN"}]},
    "timeLimitMs": 10000,
}
# The log's path is a folder: the About box still comes, and the transcript says the log is none.
LOG_FOLDER = {
    "machine": {"tempPath": "D:\\Temp\\", "folders": ["D:\\Temp\\ASB_070326.log"]},
    "launch": "arsb:about",
    "user": {"boxes": [{"text": "Ardentis Zeruru Browser version", "key": "RETURN"}]},
}


def run(scenario):
    with tempfile.NamedTemporaryFile("w", suffix=".json") as file:
        json.dump(scenario, file)
        file.flush()
        result = subprocess.run([SIM, "--json", file.name], capture_output=True, text=True,
                                timeout=120)
    return result, json.loads(result.stdout)


failures = []
result, transcript = run(TIME_LIMIT)
texts = [failure["text"] for failure in transcript["failures"]]
if "time limit reached" not in texts:
    failures.append(f"time limit: no failure line in {texts}")
if "zeruru-sim: FAILED: time limit reached" not in result.stderr:
    failures.append(f"time limit: stderr says {result.stderr[:300]!r}")
if result.returncode != transcript["exitCode"]:
    failures.append(f"time limit: exit {result.returncode}, transcript {transcript['exitCode']}")

result, transcript = run(LOG_FOLDER)
texts = [failure["text"] for failure in transcript["failures"]]
if texts != ["the log D:\\Temp\\ASB_070326.log is not a file and cannot be read"]:
    failures.append(f"log folder: failures {texts}")
if result.returncode != transcript["exitCode"]:
    failures.append(f"log folder: exit {result.returncode}, transcript {transcript['exitCode']}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
