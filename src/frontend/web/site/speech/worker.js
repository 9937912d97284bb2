// The family's photos' names said in a worker of the page's own, so that no
// frame waits for espeak-ng: the page asks {id, language, text} and gets {id,
// samples, rate} (mono 16-bit samples, the silence around the words cut) or
// {id, problem}. The speech module (speech.js, .wasm, .data beside this file)
// is loaded with the worker, only once a photo's name is to be made.
'use strict';
importScripts('speech.js');
const speech = self.createSpeech({print: (text) => console.info('peekapair speech: ' + text),
  printErr: (text) => console.warn('peekapair speech: ' + text)});

self.onmessage = async (event) => {
  const {id, language, text} = event.data;
  try {
    const module = await speech;
    const at = module.ccall('pap_speak', 'number', ['string', 'string'], [String(language), String(text)]);
    if (!at) {
      self.postMessage({id, problem: module.UTF8ToString(module._pap_speech_problem())});
      return;
    }
    const samples = module.HEAP16.slice(at >> 1, (at >> 1) + module._pap_speech_length());
    self.postMessage({id, samples, rate: module._pap_speech_rate()}, [samples.buffer]);
  } catch (e) {
    self.postMessage({id, problem: 'the speech module cannot start: ' + (e && e.message || e)});
  }
};
