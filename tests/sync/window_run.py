"""What the Wine runs of the settings pages share: a fresh scratch folder, the window tests run
under Wine with their output shown, the screenshots they leave kept as PNG, and the verdict."""
import os
import shutil
import subprocess


def fresh_folders(work, shots):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    os.makedirs(shots, exist_ok=True)


def run_window_tests(wine_run, wintests, gtest_filter, env, count, fails):
    """Runs the window tests that `gtest_filter` names; a failure, or fewer than `count` passing,
    goes into `fails`. Returns their standard output."""
    done = subprocess.run([wine_run, wintests, "--gtest_filter=" + gtest_filter, "--gtest_brief=0"],
                          env=env, capture_output=True, timeout=240)
    out = done.stdout.decode(errors="replace")
    print(out[-4000:])
    print(done.stderr.decode(errors="replace")[-2000:])
    passed = "[  PASSED  ] %d test%s" % (count, "" if count == 1 else "s")
    if done.returncode != 0 or passed not in out:
        fails.append("the window test%s (exit %d)" % ("" if count == 1 else "s", done.returncode))
    return out


def keep_screenshots(shots, names, fails):
    for name in names:
        bmp = os.path.join(shots, name + ".bmp")
        if os.path.exists(bmp):
            subprocess.run(["convert", bmp, os.path.join(shots, name + ".png")], check=False)
            os.remove(bmp)
        else:
            fails.append("no screenshot %s" % name)


def verdict(fails):
    for f in fails:
        print("FAIL: " + f)
    print("%d failures" % len(fails))
    return 1 if fails else 0
