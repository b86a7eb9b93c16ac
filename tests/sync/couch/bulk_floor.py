#!/usr/bin/python3
"""The server's own floor for a first upload, measured beside the sync benchmark.

Reads every document of a database the engine filled (the same number, the same
sizes), deletes it, then posts the documents again to a fresh database with
_bulk_docs in batches of the engine's size, one request after the other on one
connection, and prints the seconds the posting took:
    bulk_floor.py <database> <batch size>
The server's address and administrator come from ORVALIE_COUCH_URL,
ORVALIE_COUCH_USER and ORVALIE_COUCH_PASSWORD (set by couch_server.py).
"""
import base64
import http.client
import json
import os
import sys
import time
import urllib.parse


def connect():
    url = urllib.parse.urlsplit(os.environ["ORVALIE_COUCH_URL"])
    connection = http.client.HTTPConnection(url.hostname, url.port, timeout=600)
    secret = (os.environ["ORVALIE_COUCH_USER"] + ":" + os.environ["ORVALIE_COUCH_PASSWORD"]).encode()
    headers = {"Authorization": "Basic " + base64.b64encode(secret).decode(), "Content-Type": "application/json",
               "Accept": "application/json"}
    return connection, headers


def ask(connection, headers, method, path, body=None):
    connection.request(method, path, body=body, headers=headers)
    answer = connection.getresponse()
    data = answer.read()
    if answer.status >= 300 and not (method == "DELETE" and answer.status == 404):
        raise SystemExit("%s %s : HTTP %d %s" % (method, path, answer.status, data[:200]))
    return json.loads(data) if data else None


def main():
    source, batch = sys.argv[1], int(sys.argv[2])
    connection, headers = connect()
    documents, start = [], None
    while True:
        query = "include_docs=true&limit=5000"
        if start is not None:
            query += "&skip=1&startkey=" + urllib.parse.quote(json.dumps(start))
        rows = ask(connection, headers, "GET", "/%s/_all_docs?%s" % (source, query))["rows"]
        for row in rows:
            doc = row["doc"]
            if not doc["_id"].startswith("_") and doc["_id"] != "orvalie-key":
                doc.pop("_rev", None)
                documents.append(doc)
        if len(rows) < 5000:
            break
        start = rows[-1]["id"]
    ask(connection, headers, "DELETE", "/" + source)
    floor = "orvalie-floor"
    ask(connection, headers, "DELETE", "/" + floor)
    ask(connection, headers, "PUT", "/" + floor)
    # The requests are ready before the clock starts: only the server's work is timed.
    bodies = [json.dumps({"docs": documents[i:i + batch]}, separators=(",", ":")).encode()
              for i in range(0, len(documents), batch)]
    began = time.monotonic()
    for body in bodies:
        ask(connection, headers, "POST", "/%s/_bulk_docs" % floor, body)
    seconds = time.monotonic() - began
    ask(connection, headers, "DELETE", "/" + floor)
    print("%d %.3f" % (len(documents), seconds))


if __name__ == "__main__":
    main()
