#!/usr/bin/env python3
"""Counts what a test stage ran: test cases run, skipped (with each reason) and failed.

    test-counts.py STAGE BUILD-DIR JUNIT...

A test program's cases are read from the XML results GoogleTest wrote for it in the stage
(gtest-results/ folders of the tree, one file a suite); a CTest test that wrote none (a script,
a checker) counts as one case, with the state CTest gave it. Where the tests ran twice, the
later JUnit file wins. Listed cases are not counted: a case that skipped itself shows as skipped.
"""
import os
import sys
import xml.etree.ElementTree as ET
from collections import defaultdict


def ctest_results(junit_files):
    states = {}
    for path in junit_files:
        if not os.path.exists(path):
            continue
        for case in ET.parse(path).getroot().iter("testcase"):
            status = case.get("status", "run")
            if case.find("failure") is not None or case.find("error") is not None or status == "fail":
                states[case.get("name")] = "failed"
            elif case.find("skipped") is not None or status in ("disabled", "notrun"):
                states[case.get("name")] = "skipped"
            else:
                states[case.get("name")] = "run"
    return states


def gtest_files(build_dir):
    found = {}
    for root, dirs, files in os.walk(build_dir):
        if os.path.basename(root) == "gtest-results":
            for name in files:
                if name.endswith(".xml"):
                    found[name[:-4]] = os.path.join(root, name)
            dirs.clear()
    return found


def result_stem(test_name):
    # program:Suite/Param runs the suite alone, into program.Suite_Param.xml; a program run
    # whole writes program.xml.
    return test_name.replace(":", ".", 1).replace("/", "_")


def main():
    stage, build_dir, junit = sys.argv[1], sys.argv[2], sys.argv[3:]
    states = ctest_results(junit)
    files = gtest_files(build_dir)
    counts = {"run": 0, "skipped": 0, "failed": 0}
    skips = defaultdict(list)
    for test, state in sorted(states.items()):
        path = files.get(result_stem(test))
        if path is None or state == "skipped":
            counts[state] += 1
            if state == "skipped":
                skips["skipped by CTest"].append(test)
            continue
        try:
            cases = list(ET.parse(path).getroot().iter("testcase"))
        except ET.ParseError:
            cases = []
        if not cases:
            counts["failed" if state == "failed" else "run"] += 1
            continue
        failed_cases = 0
        for case in cases:
            name = f"{case.get('classname')}.{case.get('name')}"
            skipped = case.find("skipped")
            if case.find("failure") is not None:
                counts["failed"] += 1
                failed_cases += 1
            elif skipped is not None or case.get("result") == "skipped":
                counts["skipped"] += 1
                message = (skipped.get("message", "") if skipped is not None else "").split("\n")
                reason = message[-1].strip() if message and message[-1].strip() else "no reason given"
                skips[reason].append(name)
            elif case.get("status") == "run":
                counts["run"] += 1
        if state == "failed" and failed_cases == 0:
            counts["failed"] += 1  # it crashed or timed out after its last case wrote
    print(f"{stage}: {counts['run']} test cases run, {counts['skipped']} skipped, {counts['failed']} failed")
    for reason, names in sorted(skips.items(), key=lambda item: -len(item[1])):
        shown = ", ".join(names[:3]) + (f" and {len(names) - 3} more" if len(names) > 3 else "")
        print(f"  skipped ({len(names)}): {reason} — {shown}")


if __name__ == "__main__":
    main()
