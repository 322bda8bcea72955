#!/usr/bin/python3
"""Drives headless Chromium against the CGI program behind a web server.

  browse.py forms FORM_URL
      Fills and submits the calculation form for an interactive run with the
      normal report, a batch with column output and a batch with graph output;
      for the graph it submits the control page (the left frame) in turn and
      reads what the plotting program echoes.
  browse.py example FORM_URL
      Submits the site's example form (examples/www/eraz.html) in each input
      mode, each kind of series and each output mode, with and without its
      organic compound; the frameset of a graph run loads the site's top and
      right pages.
  browse.py markup RAW text:URL|link:URL...
      Loads each page and checks that the text RAW, sent raw in a form field,
      stands in the page's text (or as a link's address) as sent and made no
      element or comment.

Prints one line per check ("ok ..." or "FAIL ..."); the status is the number
of failed checks (capped at 100), 101 when the browser could not be driven.
"""
import re
import signal
import sys
import traceback

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

WAIT = 60  # seconds for a page or a run

LINES = [
    "298.15 1.0 1.0 1 0 0.80 0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0",
    "298.15 1.0 1.0 1 0 0.60 0.0 1.0E-7 0.0 0.0 1.0E-7 0.0 0.0 0.0 0.0 0 0 0 0 0 0",
    "260.00 1.0 1.0 1 0 0.70 1.0E-7 1.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0",
]

failures = 0


def check(ok, what, detail=""):
    global failures
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures += 1
        if detail:
            print("     " + detail.replace("\n", "\n     "), flush=True)


def stop_on_term(signum, frame):
    # A test's time limit: leave through the finally clause that ends the browser.
    raise SystemExit(101)


def start_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_page_load_timeout(WAIT)
    return driver


def submit(driver, form_url, input_mode, output_mode, lines=()):
    """Fills the form for the run and submits it; waits for the answer."""
    driver.get(form_url)
    Select(driver.find_element(By.NAME, "wwwInputMode")).select_by_value(input_mode)
    Select(driver.find_element(By.NAME, "wwwOutputMode")).select_by_value(output_mode)
    area = driver.find_element(By.NAME, "tf")
    area.clear()
    area.send_keys("\n".join(lines))
    form_title = driver.title
    driver.find_element(By.ID, "calculate").click()
    WebDriverWait(driver, WAIT).until(
        lambda d: d.title != form_title and d.execute_script("return document.readyState") == "complete")


def forms(driver, form_url):
    submit(driver, form_url, "interactive", "normal")
    source = driver.page_source
    check(driver.title == "E-RAZ Output", "interactive/normal: the report page", driver.title)
    check("Problem no.    1, iFail =  0" in source, "interactive/normal: the problem is solved", source[:3000])

    submit(driver, form_url, "batch", "column", LINES)
    source = driver.page_source
    lines = source.splitlines()
    head = next((k for k, r in enumerate(lines) if r.startswith(" I     iFail")), None)
    check(head is not None, "batch/column: the table header", source[:3000])
    if head is not None:
        rows = [r.split()[0] if r.split() else "" for r in lines[head + 1:head + 4]]
        check(rows == ["1", "2", "3"], "batch/column: a row per problem", "\n".join(lines[head:head + 4]))

    submit(driver, form_url, "batch", "graph", LINES)
    check(driver.title == "E-RAZ Graphics", "batch/graph: the frameset", driver.title)
    driver.switch_to.frame("grleft")
    WebDriverWait(driver, WAIT).until(lambda d: d.find_elements(By.NAME, "GRAPHtempName"))
    stem = driver.find_element(By.NAME, "GRAPHtempName").get_attribute("value")
    check(re.fullmatch(r"[A-Za-z0-9]{8}", stem or "") is not None, "batch/graph: the control page names a stem", stem)
    driver.find_element(By.CSS_SELECTOR, "input[type=submit]").click()
    driver.switch_to.default_content()
    driver.switch_to.frame("grright")
    WebDriverWait(driver, WAIT).until(lambda d: d.find_elements(By.ID, "echo"))
    echo = driver.find_element(By.ID, "echo").text
    check(echo == "GRAPHtempName=%s files=7" % stem, "batch/graph: the plotting program finds the stem's files", echo)


def fill_and_submit(driver, form_url, selects, fields):
    """Loads the form, sets the selects and text fields by name, submits it
    and waits for the answer."""
    driver.get(form_url)
    for name, value in selects.items():
        Select(driver.find_element(By.NAME, name)).select_by_value(value)
    for name, value in fields.items():
        field = driver.find_element(By.NAME, name)
        field.clear()
        field.send_keys(value)
    form_title = driver.title
    driver.find_element(By.ID, "calculate").click()
    WebDriverWait(driver, WAIT).until(
        lambda d: d.title != form_title and d.execute_script("return document.readyState") == "complete")


def column_rows(source, n):
    """The first words of the n rows under the first column table's header."""
    lines = source.splitlines()
    head = next((k for k, r in enumerate(lines) if r.startswith(" I     iFail")), None)
    if head is None:
        return None
    return [r.split()[0] if r.split() else "" for r in lines[head + 1:head + 1 + n]]


def example(driver, form_url):
    page = "/" + form_url.split("/", 3)[3]
    series = {
        "1": ("290", "310"),    # temperature, K
        "2": ("0.82", "0.95"),  # relative humidity
        "3": ("0", "50"),       # mol % of NH4+ replaced by H+
        "4": ("1000", "950"),   # pressure of the lifted parcel, mbar
    }

    fill_and_submit(driver, form_url, {"wwwInputMode": "interactive", "wwwOutputMode": "normal"}, {})
    source = driver.page_source
    check("Problem no.    1, iFail =  0" in source and "NH4(aq)" in source,
          "example interactive/normal: the problem is solved", source[:3000])

    fill_and_submit(driver, form_url, {"wwwInputMode": "interactive", "wwwOutputMode": "normal", "nCompounds": "1"}, {})
    source = driver.page_source
    check("Problem no.    1, iFail =" in source and "GLYC(aq)" in source,
          "example interactive/normal with the organic compound", source[:3000])

    fill_and_submit(driver, form_url, {"wwwInputMode": "batch", "wwwOutputMode": "column"}, {})
    rows = column_rows(driver.page_source, 3)
    check(rows == ["1", "2", "3"], "example batch/column: a row per line of the text area", str(rows))

    for kind, (start, stop) in series.items():
        output = "graph" if kind == "4" else "normal" if kind == "2" else "column"
        fill_and_submit(driver, form_url, {"wwwInputMode": "parametric", "wwwOutputMode": output,
                                           "parametric_type": kind},
                        {"parametric_start": start, "parametric_stop": stop, "parametric_pnts": "3"})
        what = "example series %s/%s" % (kind, output)
        source = driver.page_source
        if output == "column":
            rows = column_rows(source, 3)
            check(rows == ["1", "2", "3"], what + ": a row per point", str(rows))
        elif output == "normal":
            check("Problem no.    3, iFail =" in source, what + ": a report per point", source[:3000])
        else:
            frames(driver, what, page)

    fill_and_submit(driver, form_url, {"wwwInputMode": "batch", "wwwOutputMode": "graph"}, {})
    frames(driver, "example batch/graph", page)


def frames(driver, what, page):
    """The frameset of a graph run: the site's top and right pages, and the
    control page that links back to the form."""
    check(driver.title == "E-RAZ Graphics", what + ": the frameset", driver.title)
    for frame, element in (("grtop", "grtop"), ("grright", "grright")):
        driver.switch_to.default_content()
        driver.switch_to.frame(frame)
        check(len(driver.find_elements(By.ID, element)) == 1, what + ": the site's page in the frame " + frame,
              driver.page_source[:1000])
    driver.switch_to.default_content()
    driver.switch_to.frame("grleft")
    WebDriverWait(driver, WAIT).until(lambda d: d.find_elements(By.NAME, "GRAPHtempName"))
    back = driver.execute_script(
        "return Array.from(document.querySelectorAll('a')).map(a => a.getAttribute('href'))")
    check(page in back, what + ": the control page links back to the form", str(back))
    driver.switch_to.default_content()


def markup(driver, raw, pages):
    """Each page is "text:URL" (the raw text shown in the page's text) or
    "link:URL" (the raw text the address of a link)."""
    for page in pages:
        where, url = page.split(":", 1)
        driver.get(url)
        if where == "link":
            hrefs = driver.execute_script(
                "return Array.from(document.querySelectorAll('a')).map(a => a.getAttribute('href'))")
            check(raw in hrefs, url + ": the raw text is a link's address as sent", str(hrefs))
        else:
            text = driver.execute_script("return document.documentElement.textContent")
            check(raw in text, url + ": the raw text is shown as sent", text[:3000])
        made = driver.execute_script(
            """
            const raw = arguments[0];
            const inner = raw.slice(raw.indexOf('>') + 1);           // what would follow the opened element
            const tail = raw.slice(raw.indexOf('<!--') + 4);         // what would follow the opened comment
            const elements = Array.from(document.querySelectorAll('b')).filter(e => e.textContent.startsWith(inner[0]));
            const walker = document.createTreeWalker(document, NodeFilter.SHOW_COMMENT);
            const comments = [];
            while (walker.nextNode()) if (walker.currentNode.data.startsWith(tail)) comments.push(walker.currentNode.data);
            return elements.length + comments.length;
            """, raw)
        check(made == 0, url + ": no element or comment made of the raw text", str(made))


def main(argv):
    signal.signal(signal.SIGTERM, stop_on_term)
    driver = None
    try:
        driver = start_browser()
        if argv[1] == "forms":
            forms(driver, argv[2])
        elif argv[1] == "example":
            example(driver, argv[2])
        elif argv[1] == "markup":
            markup(driver, argv[2], argv[3:])
        else:
            print("unknown action " + argv[1])
            return 101
    except Exception:
        traceback.print_exc()
        return 101
    finally:
        if driver is not None:
            driver.quit()
    return min(failures, 100)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
