#!/usr/bin/python3
"""A local model server without a model, for trying the program and for the self-check's test:
speaks Ollama's API (/api/tags, /api/chat) and the OpenAI-compatible one (/v1/models,
/v1/chat/completions) on 127.0.0.1 only. Each chat answer is --answer, or, when the request
holds the answer to a list (a JSON schema with "enum"), the first entry of that list; --when
WORD=TEXT answers TEXT to a last message holding WORD. The answer is wrapped as
{"answer": ...} when the request asked for JSON.
Usage: model_server_stub.py [--port N] [--port-file PATH] [--answer TEXT] [--when WORD=TEXT]...
                            [--model NAME]"""
import argparse, http.server, json, sys, time

parser = argparse.ArgumentParser()
parser.add_argument('--port', type=int, default=0)
parser.add_argument('--port-file')
parser.add_argument('--answer')
parser.add_argument('--when', action='append', default=[])
parser.add_argument('--model', default='qwen2.5:3b')
args = parser.parse_args()


def schema_of(body):
    fmt = body.get('format')
    if isinstance(fmt, dict):
        return fmt
    rf = body.get('response_format') or {}
    return (rf.get('json_schema') or {}).get('schema') or rf.get('schema')


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def send_json(self, status, obj):
        data = json.dumps(obj).encode()
        self.send_response(status)
        self.send_header('Content-Type', 'application/json; charset=utf-8')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path == '/api/tags':
            self.send_json(200, {'models': [{'name': args.model, 'model': args.model,
                                             'modified_at': '2025-05-10T08:06:48.639712648-07:00', 'size': 1929912432,
                                             'digest': '357c53fb659c', 'details': {'format': 'gguf', 'family': 'qwen2'}}]})
        elif self.path == '/v1/models':
            self.send_json(200, {'object': 'list', 'data': [{'id': args.model, 'object': 'model', 'created': 1735689600,
                                                             'owned_by': 'stub'}]})
        else:
            self.send_json(404, {'error': 'not found'})

    def do_POST(self):
        length = int(self.headers.get('Content-Length') or 0)
        body = json.loads(self.rfile.read(length) or b'{}')
        schema = schema_of(body)
        answer = args.answer
        choices = ((schema or {}).get('properties') or {}).get('answer', {}).get('enum')
        last = ((body.get('messages') or [{}])[-1]).get('content') or ''
        for rule in args.when:
            word, _, text = rule.partition('=')
            if word in last:
                answer = text
                break
        if answer is None:
            answer = choices[0] if choices else 'Travail sur le projet'
        content = json.dumps({'answer': answer}) if schema else answer
        if self.path == '/api/chat':
            self.send_json(200, {'model': body.get('model'), 'created_at': '2025-10-26T17:15:24.166576Z',
                                 'message': {'role': 'assistant', 'content': content}, 'done_reason': 'stop', 'done': True})
        elif self.path == '/v1/chat/completions':
            self.send_json(200, {'id': 'chatcmpl-stub', 'object': 'chat.completion', 'created': int(time.time()),
                                 'model': body.get('model'),
                                 'choices': [{'index': 0, 'message': {'role': 'assistant', 'content': content, 'refusal': None},
                                              'logprobs': None, 'finish_reason': 'stop'}]})
        else:
            self.send_json(404, {'error': 'not found'})

    def log_message(self, *a):
        pass


server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), Handler)
if args.port_file:
    with open(args.port_file + '.tmp', 'w') as f:
        f.write(str(server.server_address[1]))
    import os
    os.replace(args.port_file + '.tmp', args.port_file)
print(server.server_address[1], flush=True)
server.serve_forever()
