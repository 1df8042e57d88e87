#!/usr/bin/env python3
"""The catalogue's web page of the demo in a real browser: Debian's chromium, headless,
driven by its webdriver. The page loads without console errors and without a single
request leaving the file, typing "DIP" in the filter leaves exactly the units whose names
hold it, and a part's link reaches its unit. Also: every SVG the catalogue writes is
well-formed XML with a title.

Usage: browser_test.py KORVLIB DEMO_DIR      exit 0 when all holds, 77 when chromium or
its driver is not installed (the test is then skipped).
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def read_unit_names(demo):
    """Slot -> name of every unit in use, read from tezo.nam itself."""
    lines = open(os.path.join(demo, "tezo.nam"), "rb").read().decode("latin-1").splitlines()
    names = {}
    for i in range(1, len(lines) - 1, 2):
        names[int(lines[i].strip())] = lines[i + 1].strip()
    return names


def read_pin_counts(demo):
    """Slot -> pin count of every unit record, read from tezo.unt itself."""
    lines = open(os.path.join(demo, "tezo.unt"), "rb").read().decode("latin-1").splitlines()
    counts = {}
    for line in lines[1:]:
        numbers = line.split()
        if len(numbers) >= 3:
            counts[int(numbers[2])] = int(numbers[0])
    return counts


def check_svgs(korvlib, demo, work):
    folder = os.path.join(work, "svg") + "/"
    subprocess.run([korvlib, "catalogue", demo, "-o", folder], check=True,
                   stdout=subprocess.DEVNULL)
    sheet = os.path.join(work, "sheet.svg")
    subprocess.run([korvlib, "catalogue", demo, "-o", sheet], check=True)
    files = [os.path.join(folder, n) for n in sorted(os.listdir(folder))] + [sheet]
    for path in files:
        root = ET.parse(path).getroot()
        if root.tag != SVG + "svg":
            fail(path + ": the root is not an svg element")
        title = root.find(SVG + "title")
        if title is None or not title.text:
            fail(path + ": no title")


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    korvlib, demo = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.by import By
        from selenium.webdriver.common.keys import Keys
        from selenium.webdriver.support.ui import WebDriverWait
        from selenium.common.exceptions import TimeoutException
    except ImportError:
        print("python3-selenium is not installed: skipped")
        return 77
    chromium = shutil.which("chromium")
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    if chromium is None or not os.path.exists(driver_path):
        print("chromium or chromium-driver is not installed: skipped")
        return 77

    work = tempfile.mkdtemp(prefix="korv-catalogue-")
    try:
        check_svgs(korvlib, demo, work)
        page = os.path.join(work, "demo.html")
        subprocess.run([korvlib, "catalogue", demo, "-o", page], check=True)
        names = read_unit_names(demo)
        pins = read_pin_counts(demo)

        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for arg in ("--headless", "--disable-gpu", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--user-data-dir=" + os.path.join(work, "profile")):
            options.add_argument(arg)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        driver = webdriver.Chrome(service=Service(driver_path), options=options)
        try:
            url = "file://" + page
            driver.get(url)
            errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]
            if errors:
                fail("console errors: " + json.dumps(errors))

            units = driver.find_elements(By.CSS_SELECTOR, "article.unit")
            if len(units) != len(names):
                fail("%d units on the page, %d in tezo.nam" % (len(units), len(names)))

            box = driver.find_element(By.ID, "filter")
            box.click()
            box.send_keys("DIP")
            shown = {int(u.get_attribute("data-slot")) for u in units if u.is_displayed()}
            expected = {s for s, n in names.items() if "DIP" in n.upper()}
            if not expected:
                fail("the demo has no unit whose name holds DIP")
            if shown != expected:
                fail("after DIP: units %s shown, %s expected" % (sorted(shown), sorted(expected)))
            # Escape empties the filter again: every unit is back.
            box.send_keys(Keys.ESCAPE)
            if not all(u.is_displayed() for u in units):
                fail("Escape did not bring every unit back")

            # A number is a slot or a pin count: one that some unit has as its pin count
            # alone (not in its name, not its slot), so the pin count is what finds it.
            count = min(n for s, n in pins.items()
                        if s in names and str(n) not in names[s] and s != n)
            q = str(count)
            box.send_keys(q)
            shown = {int(u.get_attribute("data-slot")) for u in units if u.is_displayed()}
            expected = {s for s in names
                        if str(s) == q or pins.get(s) == count or q in names[s].lower()}
            if shown != expected:
                fail("after %s: units %s shown, %s expected" % (q, sorted(shown),
                                                               sorted(expected)))
            box.send_keys(Keys.ESCAPE)

            # "/" anywhere on the page goes to the filter.
            driver.find_element(By.TAG_NAME, "h1").click()
            driver.find_element(By.TAG_NAME, "body").send_keys("/")
            if driver.execute_script("return document.activeElement.id") != "filter":
                fail("/ does not go to the filter")

            # A part's link, followed by the keyboard, reaches its unit, also when the
            # filter shows the part (by its name) but not its unit.
            box.send_keys("NE555")
            rows = [r for r in driver.find_elements(By.CSS_SELECTOR, "tr.part")
                    if r.is_displayed()]
            if len(rows) != 1:
                fail("after NE555: %d parts shown" % len(rows))
            part = rows[0].find_element(By.CSS_SELECTOR, "a[href^='#unit-']")
            target = part.get_attribute("href").split("#", 1)[1]
            if driver.find_element(By.ID, target).is_displayed():
                fail("NE555's unit is shown although its name does not hold NE555")
            driver.execute_script("arguments[0].focus()", part)
            part.send_keys(Keys.ENTER)
            try:
                WebDriverWait(driver, 5).until(
                    lambda d: d.execute_script("return document.activeElement.id") == target)
            except TimeoutException:
                pass
            landed = driver.execute_script(
                "return [location.hash, document.activeElement.id]")
            if landed != ["#" + target, target]:
                fail("the link to %s landed at %s" % (target, landed))
            unit = driver.find_element(By.ID, target)
            if not unit.is_displayed():
                fail(target + " is not shown after its link")

            # Nothing was asked of anything but the file itself.
            requests = set()
            for entry in driver.get_log("performance"):
                message = json.loads(entry["message"])["message"]
                # Only what the page asked for: the browser's own start page makes
                # requests of its own before the file is opened.
                params = message.get("params", {})
                if (message.get("method") == "Network.requestWillBeSent" and
                        params.get("documentURL", "").split("#", 1)[0] == url):
                    requests.add(params["request"]["url"].split("#", 1)[0])
            loaded = driver.execute_script(
                "return performance.getEntriesByType('resource').map(e => e.name)")
            outside = sorted((requests | set(loaded)) - {url})
            if outside:
                fail("requests left the file: " + ", ".join(outside))
            errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]
            if errors:
                fail("console errors: " + json.dumps(errors))
        finally:
            driver.quit()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("the catalogue page works in chromium")
    return 0


if __name__ == "__main__":
    sys.exit(main())
