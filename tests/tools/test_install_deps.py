"""tools/install-deps.sh against a made-up machine: dpkg-query, apt-get, sudo, node
and npm are small scripts on PATH that answer as the case says and note how they
were called, so nothing is installed."""

import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

TOOLS = Path(__file__).resolve().parents[2] / "tools"

PLAY_LIST = "# playing\ncmake\nlibsdl2-dev   # the window\n\n"
TEST_LIST = "nodejs\nnpm\nchromium\n"


class Machine:
    """A project folder with its own package lists, and a PATH of stand-ins."""

    def __init__(self, folder, installed, with_node=None):
        self.root = Path(folder)
        tools = self.root / "tools"
        tools.mkdir()
        shutil.copy(TOOLS / "install-deps.sh", tools)
        (tools / "debian-packages-play.txt").write_text(PLAY_LIST)
        (tools / "debian-packages-test.txt").write_text(TEST_LIST)
        self.bin = self.root / "bin"
        self.bin.mkdir()
        # Only the plain tools the script uses, so that the machine's own node,
        # npm and package tools stay out of sight.
        for tool in ("awk", "cat", "cmp", "comm", "cp", "dirname", "env", "grep", "mkdir", "sed", "sort", "tr"):
            (self.bin / tool).symlink_to(shutil.which(tool))
        self.calls = self.root / "calls"
        # dpkg-query -W -f=FORMAT, with the fields a package's line gives.
        (self.root / "status").write_text("".join("\t".join(fields) + "\n" for fields in installed))
        self.stand_in("dpkg-query", r"""for arg; do [[ "$arg" == -f=* ]] && format="${arg#-f=}"; done
while IFS=$'\t' read -r status package provides; do
    line="${format//'${db:Status-Status}'/$status}"
    line="${line//'${Package}'/$package}"
    printf '%b' "${line//'${Provides}'/$provides}"
done <""" + f'"{self.root / "status"}"')
        self.stand_in("apt-get", 'echo "apt-get $*" >>"$CALLS"')
        self.stand_in("sudo", 'echo "sudo" >>"$CALLS"; exec "$@"')
        if with_node is not None:
            self.stand_in("node", f"echo {with_node}")
            self.stand_in("npm", 'echo "npm $*" >>"$CALLS"; mkdir -p node_modules')

    def stand_in(self, name, body):
        path = self.bin / name
        path.write_text("#!/bin/bash\n" + body + "\n")
        path.chmod(0o755)

    def run(self, what):
        env = {"PATH": str(self.bin), "CALLS": str(self.calls), "HOME": str(self.root)}
        done = subprocess.run([shutil.which("bash"), str(self.root / "tools" / "install-deps.sh"), what], env=env,
                              capture_output=True, text=True, cwd=self.root)
        calls = self.calls.read_text().splitlines() if self.calls.exists() else []
        return done.returncode, done.stderr, [c for c in calls if c != "sudo"]


def installed(*names):
    return [("installed", name, "") for name in names]


class InstallDeps(unittest.TestCase):
    def machine(self, lines, with_node=None):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        return Machine(folder, lines, with_node)

    def test_only_the_missing_packages_are_asked_for(self):
        cases = [
            ("nothing there", [], "play", ["cmake", "libsdl2-dev"]),
            ("all there", installed("cmake", "libsdl2-dev"), "play", []),
            ("removed is not there", [("deinstall", "cmake", "")] + installed("libsdl2-dev"), "play", ["cmake"]),
            ("testing adds its own list", installed("cmake", "libsdl2-dev"), "test",
             ["chromium", "nodejs", "npm"]),
            # A Node.js of another origin provides npm: Debian's npm would replace it.
            ("provided by another package", installed("cmake", "libsdl2-dev", "chromium") +
             [("installed", "nodejs", "nodejs-dev, npm (= 1.2), nodejs-doc")], "test", []),
        ]
        for name, lines, what, missing in cases:
            with self.subTest(name):
                status, errors, calls = self.machine(lines).run(what)
                self.assertEqual(status, 0, errors)
                installs = [c for c in calls if c.startswith("apt-get install")]
                if missing:
                    self.assertEqual(installs, ["apt-get install -y -q --no-install-recommends " + " ".join(missing)])
                    self.assertIn("apt-get update -qq", calls)
                else:
                    self.assertEqual(calls, [])

    def test_the_npm_packages_come_from_the_lock_file_once(self):
        machine = self.machine(installed("cmake", "libsdl2-dev", "chromium", "nodejs", "npm"), with_node="18")
        (machine.root / "package-lock.json").write_text("{}\n")
        for _ in range(2):
            status, errors, calls = machine.run("test")
            self.assertEqual(status, 0, errors)
        self.assertEqual(calls, ["npm ci --ignore-scripts --no-audit --no-fund --engine-strict"])
        # Playing needs no npm packages at all.
        (machine.root / "package-lock.json").write_text('{"changed": true}\n')
        self.assertEqual(machine.run("play")[0], 0)
        self.assertEqual(machine.calls.read_text().count("npm ci"), 1)

    def test_what_stops_it_is_one_line_naming_it(self):
        cases = [
            ("no such purpose", "build", None, "say what for"),
            ("node too old", "test", "16", "is too old"),
            ("no node at all", "test", None, "node not found"),
        ]
        for name, what, node, message in cases:
            with self.subTest(name):
                machine = self.machine(installed("cmake", "libsdl2-dev", "chromium", "nodejs", "npm"),
                                       with_node=node)
                (machine.root / "package-lock.json").write_text("{}\n")
                status, errors, calls = machine.run(what)
                self.assertNotEqual(status, 0)
                self.assertEqual(len(errors.splitlines()), 1, errors)
                self.assertIn(message, errors)
                self.assertNotIn("npm ci --ignore-scripts --no-audit --no-fund --engine-strict", calls)


if __name__ == "__main__":
    unittest.main()
