#!/usr/bin/python3
"""Drives headless Chromium against the CGI program behind a web server.

  browse.py form FORM_URL KIND
      Fills and submits the fixture calculation form for one kind of run:
      interactive-normal, batch-column or batch-graph (for the graph it
      submits the control page, the left frame, in turn and reads what the
      plotting program echoes).
  browse.py example FORM_URL KIND
      Submits the site's example form (examples/www/eraz.html) for one kind of
      run: interactive, organic (with its organic compound), batch-column,
      batch-graph, or a series of each varied quantity, series-1-column,
      series-2-normal, series-3-column, series-4-graph; the frameset of a
      graph run loads the site's top and right pages.
  browse.py markup RAW text:URL|link:URL...
      Loads each page and checks that the text RAW, sent raw in a form field,
      stands in the page's text (or as a link's address) as sent and made no
      element or comment.
  browse.py rendered page:URL line:TEXT|words:TEXT... [page:URL ...]
      Loads each page and checks its text as the browser renders it: a line
      of it that is TEXT, its blanks kept, or words that it holds, its runs
      of blanks and line ends taken as one blank.

Prints one line per check ("ok ..." or "FAIL ..."); the status is the number
of failed checks (capped at 100), 101 when the browser could not be driven.

No wait of this script ends on the clock: each waits for what the next step
needs (the WebDriver listening, a new document loaded in the window or a
frame), which comes whatever the page holds and however busy the machine is.
Only a hung browser or server keeps it waiting; the calling test stops the
script then (SIGTERM), and the script says what it was waiting for.
"""
import re
import signal
import socket
import subprocess
import sys
import time
import traceback

from selenium import webdriver
from selenium.common.exceptions import SessionNotCreatedException, WebDriverException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

# The WebDriver's own limits on a page load and a script, set so far above
# any wait that they never decide: the caller's limit stops a hung run first.
NEVER = 24 * 3600
POLL = 0.05  # seconds between two looks at what a wait waits for
START_TRIES = 3  # starts of the browser before its failure is reported

LINES = [
    "298.15 1.0 1.0 1 0 0.80 0.0 2.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0",
    "298.15 1.0 1.0 1 0 0.60 0.0 1.0E-7 0.0 0.0 1.0E-7 0.0 0.0 0.0 0.0 0 0 0 0 0 0",
    "260.00 1.0 1.0 1 0 0.70 1.0E-7 1.0E-7 0.0 1.0E-7 0.0 0.0 0.0 0.0 0.0 0 0 0 0 0 0",
]

failures = 0
waiting_for = "the start"
stopped = False


def check(ok, what, detail=""):
    """Reports a check; whether it held, so that a step that needs it is
    left out when it did not."""
    global failures
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures += 1
        if detail:
            print("     " + detail.replace("\n", "\n     "), flush=True)
    return ok


def stop_on_term(signum, frame):
    # The caller's limit for a hung run: say where it hung, and leave through
    # the finally clause that ends the WebDriver. The limit (timeout) signals
    # the whole process group, the WebDriver and the browser too, so the
    # browser is not asked to quit.
    global stopped
    stopped = True
    print("STOPPED while waiting for " + waiting_for, flush=True)
    raise SystemExit(101)


def wait_until(what, condition):
    """Waits, without a time limit, until condition() is true. A WebDriver
    error on the way (a script run while the document is being replaced) is
    looked at again; the last one is named if the wait is stopped."""
    global waiting_for
    waiting_for = what
    while True:
        try:
            if condition():
                break
        except WebDriverException as error:
            waiting_for = what + " (last WebDriver error: %s)" % (error.msg or error)
        time.sleep(POLL)
    waiting_for = "nothing"


def listening(port):
    with socket.socket() as s:
        return s.connect_ex(("127.0.0.1", port)) == 0


def start_service():
    """Starts the WebDriver on a free port: its process and the port."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    service = subprocess.Popen(["/usr/bin/chromedriver", "--port=%d" % port],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return service, port


def start_browser(service, port):
    """Waits until the WebDriver listens (or has ended) and opens the browser
    through it."""
    wait_until("the WebDriver to listen", lambda: listening(port) or service.poll() is not None)
    if service.poll() is not None:
        raise RuntimeError("the WebDriver ended with status %d before it listened" % service.returncode)
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu"):
        options.add_argument(argument)
    global waiting_for
    waiting_for = "the browser to start"
    # The WebDriver gives the browser a minute of its own to start, a limit
    # that cannot be set: on a busy machine a start that missed it is tried
    # again, a few times.
    for attempt in range(1, START_TRIES + 1):
        try:
            driver = webdriver.Remote(command_executor="http://127.0.0.1:%d" % port, options=options)
            break
        except SessionNotCreatedException as error:
            if attempt == START_TRIES:
                raise
            print("the browser did not start (%s); starting it again" % error.msg.splitlines()[0], flush=True)
    driver.set_page_load_timeout(NEVER)
    driver.set_script_timeout(NEVER)
    return driver


def stop_service(service):
    service.terminate()
    try:
        service.wait(30)
    except subprocess.TimeoutExpired:
        service.kill()
        service.wait()


def mark(driver):
    """Marks the document of the current window or frame, so that the
    arrival of the next one is seen: a new document has a new window object."""
    driver.execute_script("window.erazOld = true")


def wait_new_document(driver, what):
    """Waits until the current window or frame holds a document other than
    the marked one, whole (its frames too)."""
    wait_until(what, lambda: driver.execute_script(
        "return window.erazOld === undefined && document.readyState === 'complete'"))


def fill_and_submit(driver, form_url, selects, fields, what):
    """Loads the form, sets the selects and text fields by name, submits it
    and waits for the answer."""
    global waiting_for
    waiting_for = "the form " + form_url
    driver.get(form_url)
    for name, value in selects.items():
        Select(driver.find_element(By.NAME, name)).select_by_value(value)
    for name, value in fields.items():
        field = driver.find_element(By.NAME, name)
        field.clear()
        field.send_keys(value)
    mark(driver)
    driver.find_element(By.ID, "calculate").click()
    wait_new_document(driver, "the answer to " + what)


def column_rows(source, n):
    """The first words of the n rows under the first column table's header."""
    lines = source.splitlines()
    head = next((k for k, r in enumerate(lines) if r.startswith(" I     iFail")), None)
    if head is None:
        return None
    return [r.split()[0] if r.split() else "" for r in lines[head + 1:head + 1 + n]]


def enter_frame(driver, name):
    """Switches to the frame of the frameset, once its document is whole."""
    driver.switch_to.default_content()
    driver.switch_to.frame(name)
    wait_until("the frame " + name, lambda: driver.execute_script("return document.readyState") == "complete")


# ---------------------------------------------------------- the fixture form

def form_run(driver, form_url, kind):
    input_mode, output_mode = kind.split("-")
    what = "%s/%s" % (input_mode, output_mode)
    fill_and_submit(driver, form_url, {"wwwInputMode": input_mode, "wwwOutputMode": output_mode},
                    {"tf": "\n".join(LINES)} if input_mode == "batch" else {}, what)
    source = driver.page_source
    if kind == "interactive-normal":
        check(driver.title == "E-RAZ Output", what + ": the report page", driver.title)
        check("Problem no.    1, iFail =  0" in source, what + ": the problem is solved", source[:3000])
    elif kind == "batch-column":
        rows = column_rows(source, 3)
        check(rows == ["1", "2", "3"], what + ": a row per problem", source[:3000])
    else:
        if not check(driver.title == "E-RAZ Graphics", what + ": the frameset", source[:3000]):
            return
        enter_frame(driver, "grright")
        mark(driver)
        enter_frame(driver, "grleft")
        names = driver.find_elements(By.NAME, "GRAPHtempName")
        stem = names[0].get_attribute("value") if names else None
        check(re.fullmatch(r"[A-Za-z0-9]{8}", stem or "") is not None, what + ": the control page names a stem",
              driver.page_source[:3000])
        if stem is None:
            return
        driver.find_element(By.CSS_SELECTOR, "input[type=submit]").click()
        driver.switch_to.default_content()
        driver.switch_to.frame("grright")
        wait_new_document(driver, "the plotting program's answer in the frame grright")
        echo = driver.find_elements(By.ID, "echo")
        check(echo and echo[0].text == "GRAPHtempName=%s files=7" % stem,
              what + ": the plotting program finds the stem's files", driver.page_source[:3000])


# --------------------------------------------------------- the example form

# The series of the example form: the varied quantity, its output, its start
# and stop.
SERIES = {
    "series-1-column": ("1", "column", "290", "310"),   # temperature, K
    "series-2-normal": ("2", "normal", "0.82", "0.95"),  # relative humidity
    "series-3-column": ("3", "column", "0", "50"),       # mol % of NH4+ replaced by H+
    "series-4-graph": ("4", "graph", "1000", "950"),     # pressure of the lifted parcel, mbar
}


def example_run(driver, form_url, kind):
    page = "/" + form_url.split("/", 3)[3]
    what = "example " + kind
    if kind in ("interactive", "organic"):
        selects = {"wwwInputMode": "interactive", "wwwOutputMode": "normal"}
        if kind == "organic":
            selects["nCompounds"] = "1"
        fill_and_submit(driver, form_url, selects, {}, what)
        source = driver.page_source
        if kind == "interactive":
            check("Problem no.    1, iFail =  0" in source and "NH4(aq)" in source,
                  what + ": the problem is solved", source[:3000])
        else:
            check("Problem no.    1, iFail =" in source and "GLYC(aq)" in source,
                  what + ": the problem with the organic compound is solved", source[:3000])
    elif kind in ("batch-column", "batch-graph"):
        output = kind.split("-")[1]
        fill_and_submit(driver, form_url, {"wwwInputMode": "batch", "wwwOutputMode": output}, {}, what)
        if output == "column":
            rows = column_rows(driver.page_source, 3)
            check(rows == ["1", "2", "3"], what + ": a row per line of the text area", str(rows))
        else:
            frames(driver, what, page)
    elif kind in SERIES:
        quantity, output, start, stop = SERIES[kind]
        fill_and_submit(driver, form_url, {"wwwInputMode": "parametric", "wwwOutputMode": output,
                                           "parametric_type": quantity},
                        {"parametric_start": start, "parametric_stop": stop, "parametric_pnts": "3"}, what)
        source = driver.page_source
        if output == "column":
            rows = column_rows(source, 3)
            check(rows == ["1", "2", "3"], what + ": a row per point", str(rows))
        elif output == "normal":
            check("Problem no.    3, iFail =" in source, what + ": a report per point", source[:3000])
        else:
            frames(driver, what, page)
    else:
        raise ValueError("unknown kind of run " + kind)


def frames(driver, what, page):
    """The frameset of a graph run: the site's top and right pages, and the
    control page that links back to the form."""
    if not check(driver.title == "E-RAZ Graphics", what + ": the frameset", driver.page_source[:3000]):
        return
    for frame in ("grtop", "grright"):
        enter_frame(driver, frame)
        check(len(driver.find_elements(By.ID, frame)) == 1, what + ": the site's page in the frame " + frame,
              driver.page_source[:1000])
    enter_frame(driver, "grleft")
    check(len(driver.find_elements(By.NAME, "GRAPHtempName")) == 1, what + ": the control page names a stem",
          driver.page_source[:3000])
    back = driver.execute_script(
        "return Array.from(document.querySelectorAll('a')).map(a => a.getAttribute('href'))")
    check(page in back, what + ": the control page links back to the form", str(back))
    driver.switch_to.default_content()


def markup(driver, raw, pages):
    """Each page is "text:URL" (the raw text shown in the page's text) or
    "link:URL" (the raw text the address of a link)."""
    global waiting_for
    for page in pages:
        where, url = page.split(":", 1)
        waiting_for = "the page " + url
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


def rendered(driver, items):
    """Each item is "page:URL" (the page the next items check), "line:TEXT"
    or "words:TEXT"."""
    global waiting_for
    url, text = "", ""
    for item in items:
        kind, value = item.split(":", 1)
        if kind == "page":
            url = value
            waiting_for = "the page " + url
            driver.get(url)
            text = driver.execute_script("return document.body.innerText")
        elif kind == "line":
            check(value in text.split("\n"), url + ": a line reads " + repr(value), text[:3000])
        else:
            check(value in " ".join(text.split()), url + ": the page reads " + repr(value), text[:3000])


def main(argv):
    signal.signal(signal.SIGTERM, stop_on_term)
    driver = service = None
    try:
        service, port = start_service()
        driver = start_browser(service, port)
        if argv[1] == "form":
            form_run(driver, argv[2], argv[3])
        elif argv[1] == "example":
            example_run(driver, argv[2], argv[3])
        elif argv[1] == "markup":
            markup(driver, argv[2], argv[3:])
        elif argv[1] == "rendered":
            rendered(driver, argv[2:])
        else:
            print("unknown action " + argv[1])
            return 101
    except Exception:
        traceback.print_exc()
        return 101
    finally:
        try:
            if driver is not None and not stopped:
                driver.quit()
        finally:
            if service is not None:
                stop_service(service)
    return min(failures, 100)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
