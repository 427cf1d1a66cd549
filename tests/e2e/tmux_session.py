"""Drives build/quorvine in a detached tmux session: keys in, screen text out.

After the program ends the pane keeps what it printed to the shell; the exit status is kept
in a file.
"""

import os
import shlex
import subprocess
import tempfile
import time
import uuid


class Session:
    def __init__(self, binary, args=(), cwd=None, env=None, width=80, height=25):
        self.name = "quorvine-e2e-" + uuid.uuid4().hex[:8]
        self.status_file = tempfile.mktemp(prefix="quorvine-status-")
        command = " ".join(shlex.quote(a) for a in [binary, *args])
        environment = " ".join(f"{k}={shlex.quote(v)}" for k, v in (env or {}).items())
        # After the program ends the pane keeps its last output, and the exit status is saved.
        script = (f"cd {shlex.quote(cwd or os.getcwd())} && env TERM=xterm-256color {environment} "
                  f"{command}; echo $? > {shlex.quote(self.status_file)}; sleep 30")
        subprocess.run(["tmux", "new-session", "-d", "-s", self.name, "-x", str(width),
                        "-y", str(height), "bash", "-c", script], check=True)

    def keys(self, *keys):
        for key in keys:
            subprocess.run(["tmux", "send-keys", "-t", self.name, key], check=True)
            time.sleep(0.15)

    def text(self, *keys):
        subprocess.run(["tmux", "send-keys", "-t", self.name, "-l", *keys], check=True)
        time.sleep(0.15)

    def screen(self):
        result = subprocess.run(["tmux", "capture-pane", "-p", "-t", self.name],
                                capture_output=True, text=True, check=True)
        return result.stdout

    def wait_for(self, text, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            screen = self.screen()
            if text in screen:
                return screen
            time.sleep(0.1)
        raise AssertionError(f"{text!r} did not appear; screen was:\n{self.screen()}")

    def exit_status(self, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if os.path.exists(self.status_file):
                with open(self.status_file) as f:
                    content = f.read().strip()
                if content:
                    return int(content)
            time.sleep(0.1)
        raise AssertionError("the program did not end; screen was:\n" + self.screen())

    def close(self):
        subprocess.run(["tmux", "kill-session", "-t", self.name], capture_output=True)
        if os.path.exists(self.status_file):
            os.unlink(self.status_file)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
