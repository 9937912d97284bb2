/*
 * Puts the words a grown-up reads (the gate's, the corner's and the reasons a photo was left out)
 * into the chosen language, from tables fixed in the code. Fixed labels are looked up whole by
 * their English words, in grownUpText. A reason that carries numbers or names goes through
 * grownUpLine, which matches it against an English pattern, takes out the parts that vary and sets
 * them into the translated pattern. Where no translation is found, both give the English back;
 * missingGrownUpTexts lists such gaps. The columns of the tables rest on the order of
 * spokenLanguages(), with English first.
 */
#include "platform/GrownUpTexts.h"

#include "platform/Voices.h"

#include <algorithm>
#include <array>
#include <optional>

namespace pap {

namespace {

// The languages besides English, in the order of spokenLanguages().
constexpr std::size_t otherLanguages = 12;
using Others = std::array<const char*, otherLanguages>;

// One text in all the languages of the tables. The columns are told apart by position alone: a
// word left out in the middle still compiles, moves the later ones a column to the left and leaves
// the last one null. Two literals with no comma between them join into one string, as in the long
// Czech line about the browser's storage, so a lost comma shifts the columns in the same way. A
// new language needs otherLanguages raised and its words at the position it has in
// spokenLanguages().
struct Text {
    // Both the key a text is found by and the words shown when a translation is lacking. It must
    // equal what the caller passes, letter for letter; changed here alone, the lookup finds
    // nothing and the caller's English is shown. In reasonTexts it may be a pattern with places
    // for the parts that vary.
    const char* english;
    // fr, de, es, it, pt-BR, pt-PT, nl, pl, sv, tr, cs, fi; null where none is written yet.
    Others others;
};

// The words of the parental gate: the ten digits, the question and the waits.
// Polish and Czech count their units with "s" and "min", which need no plural.
constexpr Text gateTexts[] = {
    {"zero",
     {"z\u00e9ro", "null", "cero", "zero", "zero", "zero", "nul", "zero", "noll", "s\u0131f\u0131r", "nula",
      "nolla"}},
    {"one",
     {"un", "eins", "uno", "uno", "um", "um", "\u00e9\u00e9n", "jeden", "ett", "bir", "jedna", "yksi"}},
    {"two", {"deux", "zwei", "dos", "due", "dois", "dois", "twee", "dwa", "tv\u00e5", "iki", "dva", "kaksi"}},
    {"three",
     {"trois", "drei", "tres", "tre", "tr\u00eas", "tr\u00eas", "drie", "trzy", "tre", "\u00fc\u00e7",
      "t\u0159i", "kolme"}},
    {"four",
     {"quatre", "vier", "cuatro", "quattro", "quatro", "quatro", "vier", "cztery", "fyra", "d\u00f6rt",
      "\u010dty\u0159i", "nelj\u00e4"}},
    {"five",
     {"cinq", "f\u00fcnf", "cinco", "cinque", "cinco", "cinco", "vijf", "pi\u0119\u0107", "fem", "be\u015f",
      "p\u011bt", "viisi"}},
    {"six",
     {"six", "sechs", "seis", "sei", "seis", "seis", "zes", "sze\u015b\u0107", "sex", "alt\u0131",
      "\u0161est", "kuusi"}},
    {"seven",
     {"sept", "sieben", "siete", "sette", "sete", "sete", "zeven", "siedem", "sju", "yedi", "sedm",
      "seitsem\u00e4n"}},
    {"eight",
     {"huit", "acht", "ocho", "otto", "oito", "oito", "acht", "osiem", "\u00e5tta", "sekiz", "osm",
      "kahdeksan"}},
    {"nine",
     {"neuf", "neun", "nueve", "nove", "nove", "nove", "negen", "dziewi\u0119\u0107", "nio", "dokuz",
      "dev\u011bt", "yhdeks\u00e4n"}},
    {"For grown-ups: tap",
     {"Pour les adultes : touchez", "F\u00fcr Erwachsene: tippe", "Para adultos: toca",
      "Per gli adulti: tocca", "Para adultos: toque", "Para adultos: toque", "Voor volwassenen: tik op",
      "Dla doros\u0142ych: dotknij", "F\u00f6r vuxna: tryck p\u00e5",
      "Yeti\u015fkinler i\u00e7in s\u0131rayla dokunun:", "Pro dosp\u011bl\u00e9: klepn\u011bte na",
      "Aikuisille: napauta"}},
    {"Please wait",
     {"Veuillez patienter", "Bitte warte", "Espera", "Attendi", "Aguarde", "Aguarde", "Even wachten",
      "Prosz\u0119 czeka\u0107", "V\u00e4nta", "L\u00fctfen bekleyin", "Po\u010dkejte", "Odota"}},
    {"Not quite. Please wait",
     {"Pas tout \u00e0 fait. Veuillez patienter", "Nicht ganz. Bitte warte", "Casi. Espera",
      "Non proprio. Attendi", "Quase. Aguarde", "Quase. Aguarde", "Niet helemaal. Even wachten",
      "Nie ca\u0142kiem. Prosz\u0119 czeka\u0107", "Inte riktigt. V\u00e4nta",
      "Tam de\u011fil. L\u00fctfen bekleyin", "Ne tak docela. Po\u010dkejte", "Ei aivan. Odota"}},
    {"second",
     {"seconde", "Sekunde", "segundo", "secondo", "segundo", "segundo", "seconde", "s", "sekund", "saniye",
      "s", "sekunti"}},
    {"seconds",
     {"secondes", "Sekunden", "segundos", "secondi", "segundos", "segundos", "seconden", "s", "sekunder",
      "saniye", "s", "sekuntia"}},
    {"minute",
     {"minute", "Minute", "minuto", "minuto", "minuto", "minuto", "minuut", "min", "minut", "dakika", "min",
      "minuutti"}},
    {"minutes",
     {"minutes", "Minuten", "minutos", "minuti", "minutos", "minutos", "minuten", "min", "minuter", "dakika",
      "min", "minuuttia"}},
};

// The labels of the grown-ups' corner. The names of the languages are written
// as their speakers write them, in every language alike, and are not here.
constexpr Text cornerTexts[] = {
    {"For grown-ups",
     {"Pour les adultes", "F\u00fcr Erwachsene", "Para adultos", "Per gli adulti", "Para adultos",
      "Para adultos", "Voor volwassenen", "Dla doros\u0142ych", "F\u00f6r vuxna",
      "Yeti\u015fkinler i\u00e7in", "Pro dosp\u011bl\u00e9", "Aikuisille"}},
    {"Language",
     {"Langue", "Sprache", "Idioma", "Lingua", "Idioma", "Idioma", "Taal", "J\u0119zyk", "Spr\u00e5k", "Dil",
      "Jazyk", "Kieli"}},
    {"System",
     {"Syst\u00e8me", "System", "Sistema", "Sistema", "Sistema", "Sistema", "Systeem", "System", "System",
      "Sistem", "Syst\u00e9m", "J\u00e4rjestelm\u00e4"}},
    {"0.7 s",
     {"0,7 s", "0,7 s", "0,7 s", "0,7 s", "0,7 s", "0,7 s", "0,7 s", "0,7 s", "0,7 s", "0,7 sn", "0,7 s",
      "0,7 s"}},
    {"1.5 s",
     {"1,5 s", "1,5 s", "1,5 s", "1,5 s", "1,5 s", "1,5 s", "1,5 s", "1,5 s", "1,5 s", "1,5 sn", "1,5 s",
      "1,5 s"}},
    {"3 s", {"3 s", "3 s", "3 s", "3 s", "3 s", "3 s", "3 s", "3 s", "3 s", "3 sn", "3 s", "3 s"}},
    {"Photos folder",
     {"Dossier photos", "Fotoordner", "Carpeta de fotos", "Cartella foto", "Pasta de fotos",
      "Pasta de fotografias", "Fotomap", "Folder zdj\u0119\u0107", "Bildmapp",
      "Foto\u011fraf klas\u00f6r\u00fc", "Slo\u017eka fotek", "Kuvakansio"}},
    {"Add photos",
     {"Ajouter", "Hinzuf\u00fcgen", "A\u00f1adir", "Aggiungi", "Adicionar", "Adicionar", "Toevoegen", "Dodaj",
      "L\u00e4gg till", "Ekle", "P\u0159idat", "Lis\u00e4\u00e4"}},
    {"Remove photos",
     {"Retirer", "Entfernen", "Quitar", "Rimuovi", "Remover", "Remover", "Verwijderen", "Usu\u0144",
      "Ta bort", "Kald\u0131r", "Odebrat", "Poista"}},
    {"Start afresh",
     {"Recommencer", "Neu beginnen", "Empezar de nuevo", "Ricomincia", "Recome\u00e7ar", "Recome\u00e7ar",
      "Opnieuw beginnen", "Zacznij od nowa", "B\u00f6rja om", "Ba\u015ftan ba\u015fla",
      "Za\u010d\u00edt znovu", "Aloita alusta"}},
    {"Our games",
     {"Nos jeux", "Unsere Spiele", "Nuestros juegos", "I nostri giochi", "Nossos jogos", "Os nossos jogos",
      "Onze spellen", "Nasze gry", "V\u00e5ra spel", "Oyunlar\u0131m\u0131z", "Na\u0161e hry", "Pelimme"}},
    {"Children",
     {"Enfants", "Kinder", "Ni\u00f1os", "Bambini", "Crian\u00e7as", "Crian\u00e7as", "Kinderen", "Dzieci",
      "Barn", "\u00c7ocuklar", "D\u011bti", "Lapset"}},
    {"Privacy",
     {"Confidentialit\u00e9", "Datenschutz", "Privacidad", "Privacy", "Privacidade", "Privacidade", "Privacy",
      "Prywatno\u015b\u0107", "Integritet", "Gizlilik", "Soukrom\u00ed", "Tietosuoja"}},
    {"Sound",
     {"Son", "Ton", "Sonido", "Suono", "Som", "Som", "Geluid", "D\u017awi\u0119k", "Ljud", "Ses", "Zvuk",
      "\u00c4\u00e4ni"}},
    {"Every level",
     {"Tous les niveaux", "Alle Level", "Todos los niveles", "Tutti i livelli", "Todos os n\u00edveis",
      "Todos os n\u00edveis", "Alle levels", "Wszystkie poziomy", "Alla niv\u00e5er", "T\u00fcm seviyeler",
      "V\u0161echny \u00farovn\u011b", "Kaikki tasot"}},
    {"Ads",
     {"Pubs", "Werbung", "Anuncios", "Pubblicit\u00e0", "An\u00fancios", "An\u00fancios", "Advertenties",
      "Reklamy", "Annonser", "Reklamlar", "Reklamy", "Mainokset"}},
    {"on",
     {"oui", "an", "s\u00ed", "s\u00ec", "sim", "sim", "aan", "w\u0142.", "p\u00e5", "a\u00e7\u0131k", "zap.",
      "p\u00e4\u00e4ll\u00e4"}},
    {"off",
     {"non", "aus", "no", "no", "n\u00e3o", "n\u00e3o", "uit", "wy\u0142.", "av", "kapal\u0131", "vyp.",
      "pois"}},
    // After a number: "3 photos play". Polish and Czech say it without a plural.
    {"photos play",
     {"photos en jeu", "Fotos im Spiel", "fotos en juego", "foto in gioco", "fotos no jogo",
      "fotografias no jogo", "foto's in het spel", "zdj. w grze", "foton i spelet", "foto\u011fraf oyunda",
      "foto ve h\u0159e", "kuvaa peliss\u00e4"}},
    {"Left out",
     {"\u00c9cart\u00e9es", "Nicht dabei", "Fuera", "Escluse", "Fora", "Fora", "Niet gebruikt",
      "Pomini\u0119te", "Utel\u00e4mnade", "D\u0131\u015far\u0131da kalan", "Vynechan\u00e9",
      "Pois j\u00e4tetyt"}},
};

// Why a photo was left out, as the photo readers write it after "skipped: ".
constexpr Text reasonTexts[] = {
    {"not a JPEG or PNG picture",
     {"ni une image JPEG ni PNG", "kein JPEG- oder PNG-Bild", "no es una imagen JPEG ni PNG",
      "non \u00e8 un'immagine JPEG o PNG", "n\u00e3o \u00e9 uma imagem JPEG nem PNG",
      "n\u00e3o \u00e9 uma imagem JPEG nem PNG", "geen JPEG- of PNG-afbeelding",
      "to nie jest obraz JPEG ani PNG", "inte en JPEG- eller PNG-bild", "JPEG ya da PNG resmi de\u011fil",
      "nen\u00ed to obr\u00e1zek JPEG ani PNG", "ei JPEG- eik\u00e4 PNG-kuva"}},
    {"the {} header is cut short",
     {"l'en-t\u00eate {} est tronqu\u00e9", "der {}-Kopf ist abgeschnitten",
      "la cabecera {} est\u00e1 cortada", "l'intestazione {} \u00e8 troncata",
      "o cabe\u00e7alho {} est\u00e1 cortado", "o cabe\u00e7alho {} est\u00e1 cortado",
      "de {}-header is afgekapt", "nag\u0142\u00f3wek {} jest uci\u0119ty", "{}-huvudet \u00e4r avkortat",
      "{} ba\u015fl\u0131\u011f\u0131 kesik", "hlavi\u010dka {} je useknut\u00e1", "{}-otsake on katkennut"}},
    {"the {} header is damaged",
     {"l'en-t\u00eate {} est ab\u00eem\u00e9", "der {}-Kopf ist besch\u00e4digt",
      "la cabecera {} est\u00e1 da\u00f1ada", "l'intestazione {} \u00e8 danneggiata",
      "o cabe\u00e7alho {} est\u00e1 danificado", "o cabe\u00e7alho {} est\u00e1 danificado",
      "de {}-header is beschadigd", "nag\u0142\u00f3wek {} jest uszkodzony", "{}-huvudet \u00e4r skadat",
      "{} ba\u015fl\u0131\u011f\u0131 bozuk", "hlavi\u010dka {} je po\u0161kozen\u00e1",
      "{}-otsake on vioittunut"}},
    {"the JPEG has no frame header",
     {"le JPEG n'a pas d'en-t\u00eate d'image", "das JPEG hat keinen Bildkopf",
      "el JPEG no tiene cabecera de imagen", "il JPEG non ha un'intestazione d'immagine",
      "o JPEG n\u00e3o tem cabe\u00e7alho de imagem", "o JPEG n\u00e3o tem cabe\u00e7alho de imagem",
      "de JPEG heeft geen frame-header", "JPEG nie ma nag\u0142\u00f3wka obrazu",
      "JPEG-filen saknar bildhuvud", "JPEG'in \u00e7er\u00e7eve ba\u015fl\u0131\u011f\u0131 yok",
      "JPEG nem\u00e1 hlavi\u010dku sn\u00edmku", "JPEG-kuvasta puuttuu kehysotsake"}},
    {"the {} header gives no size",
     {"l'en-t\u00eate {} ne donne pas de taille", "der {}-Kopf nennt keine Gr\u00f6\u00dfe",
      "la cabecera {} no da el tama\u00f1o", "l'intestazione {} non indica le dimensioni",
      "o cabe\u00e7alho {} n\u00e3o indica o tamanho", "o cabe\u00e7alho {} n\u00e3o indica o tamanho",
      "de {}-header geeft geen afmeting", "nag\u0142\u00f3wek {} nie podaje rozmiaru",
      "{}-huvudet anger ingen storlek", "{} ba\u015fl\u0131\u011f\u0131 boyut vermiyor",
      "hlavi\u010dka {} neuv\u00e1d\u00ed velikost", "{}-otsake ei kerro kokoa"}},
    {"{} megapixels ({} x {}), more than the {} a photo may have",
     {"{} m\u00e9gapixels ({} x {}), plus que les {} permis",
      "{} Megapixel ({} x {}), mehr als die erlaubten {}",
      "{} megap\u00edxeles ({} x {}), m\u00e1s de los {} permitidos",
      "{} megapixel ({} x {}), pi\u00f9 dei {} consentiti",
      "{} megapixels ({} x {}), mais do que os {} permitidos",
      "{} megap\u00edxeis ({} x {}), mais do que os {} permitidos",
      "{} megapixel ({} x {}), meer dan de toegestane {}",
      "{} megapikseli ({} x {}), wi\u0119cej ni\u017c dozwolone {}",
      "{} megapixel ({} x {}), mer \u00e4n till\u00e5tna {}",
      "{} megapiksel ({} x {}), izin verilen {} s\u0131n\u0131r\u0131ndan fazla",
      "{} megapixel\u016f ({} x {}), v\u00edc ne\u017e povolen\u00fdch {}",
      "{} megapikseli\u00e4 ({} x {}), enemm\u00e4n kuin sallitut {}"}},
    {"the file is {} MB, more than the {} MB a photo may have",
     {"le fichier fait {} Mo, plus que les {} Mo permis", "die Datei hat {} MB, mehr als die erlaubten {} MB",
      "el archivo ocupa {} MB, m\u00e1s de los {} MB permitidos",
      "il file \u00e8 di {} MB, pi\u00f9 dei {} MB consentiti",
      "o arquivo tem {} MB, mais do que os {} MB permitidos",
      "o ficheiro tem {} MB, mais do que os {} MB permitidos",
      "het bestand is {} MB, meer dan de toegestane {} MB",
      "plik ma {} MB, wi\u0119cej ni\u017c dozwolone {} MB",
      "filen \u00e4r {} MB, mer \u00e4n till\u00e5tna {} MB",
      "dosya {} MB, izin verilen {} MB s\u0131n\u0131r\u0131ndan fazla",
      "soubor m\u00e1 {} MB, v\u00edc ne\u017e povolen\u00fdch {} MB",
      "tiedosto on {} Mt, enemm\u00e4n kuin sallitut {} Mt"}},
    {"another photo is already named \"{}\"",
     {"une autre photo s'appelle d\u00e9j\u00e0 \u00ab {} \u00bb",
      "ein anderes Foto hei\u00dft schon \u201e{}\u201c", "otra foto ya se llama \u00ab{}\u00bb",
      "un'altra foto si chiama gi\u00e0 \u00ab{}\u00bb", "outra foto j\u00e1 se chama \"{}\"",
      "outra fotografia j\u00e1 se chama \"{}\"", "een andere foto heet al \"{}\"",
      "inne zdj\u0119cie ma ju\u017c nazw\u0119 \u201e{}\u201d", "ett annat foto heter redan \u201d{}\u201d",
      "ba\u015fka bir foto\u011fraf\u0131n ad\u0131 zaten \"{}\"",
      "jin\u00e1 fotka se u\u017e jmenuje \u201e{}\u201c", "toisen kuvan nimi on jo \"{}\""}},
    {"another photo chosen with it is named \"{}\"",
     {"une autre photo choisie avec elle s'appelle \u00ab {} \u00bb",
      "ein mit ihm gew\u00e4hltes Foto hei\u00dft \u201e{}\u201c",
      "otra foto elegida con ella se llama \u00ab{}\u00bb",
      "un'altra foto scelta insieme si chiama \u00ab{}\u00bb", "outra foto escolhida junto se chama \"{}\"",
      "outra fotografia escolhida em conjunto chama-se \"{}\"",
      "een andere foto die mee is gekozen heet \"{}\"",
      "inne zdj\u0119cie wybrane razem z nim ma nazw\u0119 \u201e{}\u201d",
      "ett annat foto som valdes samtidigt heter \u201d{}\u201d",
      "onunla se\u00e7ilen ba\u015fka bir foto\u011fraf\u0131n ad\u0131 \"{}\"",
      "jin\u00e1 fotka vybran\u00e1 s n\u00ed se jmenuje \u201e{}\u201c",
      "sen kanssa valitun kuvan nimi on \"{}\""}},
    {"cannot be read: {}",
     {"illisible : {}", "nicht lesbar: {}", "no se puede leer: {}", "non si pu\u00f2 leggere: {}",
      "n\u00e3o pode ser lida: {}", "n\u00e3o pode ser lida: {}", "niet te lezen: {}",
      "nie mo\u017cna odczyta\u0107: {}", "kan inte l\u00e4sas: {}", "okunam\u0131yor: {}",
      "nelze p\u0159e\u010d\u00edst: {}", "ei voi lukea: {}"}},
    {"the JPEG cannot be decoded: {}",
     {"le JPEG ne se d\u00e9code pas : {}", "das JPEG l\u00e4sst sich nicht dekodieren: {}",
      "el JPEG no se puede descodificar: {}", "il JPEG non si pu\u00f2 decodificare: {}",
      "o JPEG n\u00e3o pode ser decodificado: {}", "o JPEG n\u00e3o pode ser descodificado: {}",
      "de JPEG is niet te decoderen: {}", "nie mo\u017cna zdekodowa\u0107 JPEG: {}",
      "JPEG-filen kan inte avkodas: {}", "JPEG \u00e7\u00f6z\u00fclemiyor: {}",
      "JPEG nelze dek\u00f3dovat: {}", "JPEG-kuvaa ei voi purkaa: {}"}},
    {"the PNG cannot be decoded: {}",
     {"le PNG ne se d\u00e9code pas : {}", "das PNG l\u00e4sst sich nicht dekodieren: {}",
      "el PNG no se puede descodificar: {}", "il PNG non si pu\u00f2 decodificare: {}",
      "o PNG n\u00e3o pode ser decodificado: {}", "o PNG n\u00e3o pode ser descodificado: {}",
      "de PNG is niet te decoderen: {}", "nie mo\u017cna zdekodowa\u0107 PNG: {}",
      "PNG-filen kan inte avkodas: {}", "PNG \u00e7\u00f6z\u00fclemiyor: {}", "PNG nelze dek\u00f3dovat: {}",
      "PNG-kuvaa ei voi purkaa: {}"}},
    {"the JPEG's frame is larger than its header said",
     {"l'image JPEG est plus grande que ne le dit son en-t\u00eate",
      "das JPEG-Bild ist gr\u00f6\u00dfer, als sein Kopf sagt",
      "la imagen JPEG es mayor de lo que dice su cabecera",
      "l'immagine JPEG \u00e8 pi\u00f9 grande di quanto dica l'intestazione",
      "a imagem JPEG \u00e9 maior do que diz o cabe\u00e7alho",
      "a imagem JPEG \u00e9 maior do que diz o cabe\u00e7alho", "het JPEG-beeld is groter dan de header zegt",
      "obraz JPEG jest wi\u0119kszy, ni\u017c podaje nag\u0142\u00f3wek",
      "JPEG-bilden \u00e4r st\u00f6rre \u00e4n huvudet s\u00e4ger",
      "JPEG resmi ba\u015fl\u0131\u011f\u0131n\u0131n s\u00f6yledi\u011finden b\u00fcy\u00fck",
      "sn\u00edmek JPEG je v\u011bt\u0161\u00ed, ne\u017e uv\u00e1d\u00ed hlavi\u010dka",
      "JPEG-kuva on suurempi kuin otsake kertoo"}},
    {"the picture holds no pixels",
     {"l'image ne contient aucun pixel", "das Bild enth\u00e4lt keine Pixel",
      "la imagen no tiene p\u00edxeles", "l'immagine non ha pixel", "a imagem n\u00e3o tem pixels",
      "a imagem n\u00e3o tem p\u00edxeis", "de afbeelding heeft geen pixels", "obraz nie ma pikseli",
      "bilden har inga pixlar", "resimde hi\u00e7 piksel yok",
      "obr\u00e1zek nem\u00e1 \u017e\u00e1dn\u00e9 pixely", "kuvassa ei ole pikseleit\u00e4"}},
    {"the JPEG is cut short",
     {"le JPEG est tronqu\u00e9", "das JPEG ist abgeschnitten", "el JPEG est\u00e1 cortado",
      "il JPEG \u00e8 troncato", "o JPEG est\u00e1 cortado", "o JPEG est\u00e1 cortado",
      "de JPEG is afgekapt", "JPEG jest uci\u0119ty", "JPEG-filen \u00e4r avkortad", "JPEG kesik",
      "JPEG je useknut\u00fd", "JPEG on katkennut"}},
    {"the JPEG's image data is damaged",
     {"les donn\u00e9es du JPEG sont ab\u00eem\u00e9es", "die Bilddaten des JPEG sind besch\u00e4digt",
      "los datos del JPEG est\u00e1n da\u00f1ados", "i dati del JPEG sono danneggiati",
      "os dados do JPEG est\u00e3o danificados", "os dados do JPEG est\u00e3o danificados",
      "de beeldgegevens van de JPEG zijn beschadigd", "dane obrazu JPEG s\u0105 uszkodzone",
      "JPEG-filens bilddata \u00e4r skadade", "JPEG'in resim verisi bozuk",
      "obrazov\u00e1 data JPEG jsou po\u0161kozen\u00e1", "JPEG-kuvan tiedot ovat vioittuneet"}},
    {"the browser cannot read or decode it ({})",
     {"le navigateur ne peut pas la lire ni la d\u00e9coder ({})",
      "der Browser kann es nicht lesen oder dekodieren ({})",
      "el navegador no puede leerla ni descodificarla ({})",
      "il browser non riesce a leggerla o decodificarla ({})",
      "o navegador n\u00e3o consegue ler nem decodificar a foto ({})",
      "o navegador n\u00e3o consegue ler nem descodificar a fotografia ({})",
      "de browser kan hem niet lezen of decoderen ({})",
      "przegl\u0105darka nie mo\u017ce go odczyta\u0107 ani zdekodowa\u0107 ({})",
      "webbl\u00e4saren kan inte l\u00e4sa eller avkoda den ({})",
      "taray\u0131c\u0131 onu okuyam\u0131yor ya da \u00e7\u00f6zemiyor ({})",
      "prohl\u00ed\u017ee\u010d ji nedok\u00e1\u017ee p\u0159e\u010d\u00edst ani dek\u00f3dovat ({})",
      "selain ei voi lukea tai purkaa sit\u00e4 ({})"}},
    {"the browser's storage holds it at another size; choose it again",
     {"le stockage du navigateur la garde \u00e0 une autre taille ; choisissez-la \u00e0 nouveau",
      "der Speicher des Browsers h\u00e4lt es in einer anderen Gr\u00f6\u00dfe; w\u00e4hle es noch einmal",
      "el almacenamiento del navegador la guarda con otro tama\u00f1o; vuelve a elegirla",
      "la memoria del browser la conserva a un'altra dimensione; sceglila di nuovo",
      "o armazenamento do navegador guarda a foto em outro tamanho; escolha de novo",
      "o armazenamento do navegador guarda-a noutro tamanho; escolha-a de novo",
      "de opslag van de browser bewaart hem in een andere grootte; kies hem opnieuw",
      "pami\u0119\u0107 przegl\u0105darki trzyma go w innym rozmiarze; wybierz go ponownie",
      "webbl\u00e4sarens lagring har den i en annan storlek; v\u00e4lj den igen",
      "taray\u0131c\u0131n\u0131n deposu onu ba\u015fka bir boyutta tutuyor; yeniden se\u00e7in",
      "\u00falo\u017ei\u0161t\u011b prohl\u00ed\u017ee\u010de ji m\u00e1 v jin\u00e9 velikosti; vyberte ji "
      "znovu",
      "selaimen tallennustila pit\u00e4\u00e4 sen eri koossa; valitse se uudelleen"}},
    {"its name is not well-formed UTF-8",
     {"son nom n'est pas en UTF-8 valide", "sein Name ist kein g\u00fcltiges UTF-8",
      "su nombre no es UTF-8 v\u00e1lido", "il nome non \u00e8 UTF-8 valido",
      "o nome n\u00e3o \u00e9 UTF-8 v\u00e1lido", "o nome n\u00e3o \u00e9 UTF-8 v\u00e1lido",
      "de naam is geen geldige UTF-8", "nazwa nie jest poprawnym UTF-8", "namnet \u00e4r inte giltig UTF-8",
      "ad\u0131 ge\u00e7erli UTF-8 de\u011fil", "n\u00e1zev nen\u00ed platn\u00e9 UTF-8",
      "nimi ei ole kelvollista UTF-8:aa"}},
};

// Marks a part that varies. Places carry no number and are filled in order, so a translation must
// have as many as its English pattern, in the same sequence: the megapixel reason gives
// megapixels, width, height and limit in that order in each language.
constexpr std::string_view place = "{}";

// Three loops, since arrays of different lengths have different types and do not fit in one list.
// f is called for every text and cannot end the walk early, which find has to allow for.
template <typename F> void forEachText(F f) {
    for (const Text& t : gateTexts) f(t);
    for (const Text& t : cornerTexts) f(t);
    for (const Text& t : reasonTexts) f(t);
}

// The row whose English is exactly this, capitals and punctuation included, or null. The pointer
// leads into a table that lasts as long as the program. A reason with places is found only in its
// raw form; once they are filled, it takes placesOf to recognise it.
const Text* find(std::string_view english) {
    const Text* found = nullptr;
    forEachText([&](const Text& t) {
        // The walk goes on after a hit, so the first match is held on to; a text that stood in two
        // tables would take the words of the earlier one.
        if (!found && english == t.english) found = &t;
    });
    return found;
}

// Where language's words stand in Text::others; none for English or an unknown language.
std::optional<std::size_t> column(const std::string& language) {
    const auto& all = spokenLanguages();
    const auto at = std::find(all.begin(), all.end(), language);
    // English stands first and has no column, its words being the keys themselves. It shares the
    // empty answer with a language that is not in the list, and both end in English words.
    if (at == all.end() || at == all.begin()) return std::nullopt;
    // One less than the place in the list, since English takes place 0: French at 1 gives column
    // 0, German at 2 gives column 1.
    const auto index = static_cast<std::size_t>(at - all.begin()) - 1;
    // Should spokenLanguages() grow past the columns written here, the languages beyond them show
    // English instead of reading outside the array.
    return index < otherLanguages ? std::optional(index) : std::nullopt;
}

// Null stands for English, an unknown language and a cell not written alike, and leaves the choice
// to the caller: grownUpText and grownUpLine fall back to English, missingGrownUpTexts reports a
// gap.
const char* translation(const Text& text, const std::string& language) {
    const auto at = column(language);
    if (!at) return nullptr;
    const char* words = text.others[*at];
    // An empty string counts as not written, so such a cell shows English rather than a blank
    // label.
    return words && *words ? words : nullptr;
}

// The parts of line that fill the places of pattern; none when line has another form.
std::optional<std::vector<std::string>> placesOf(std::string_view pattern, std::string_view line) {
    std::vector<std::string> filled;
    // This is npos when the pattern has no place: substr then gives the whole pattern, the line
    // must start with all of it, and the loop below does not run.
    std::size_t at = pattern.find(place);
    // A pattern that begins with a place has an empty start, which any line passes; the megapixel
    // reason is told from the others only by the literals after its first place.
    if (!line.starts_with(pattern.substr(0, at))) return std::nullopt;
    // npos is cut to the pattern's length, as remove_prefix may not take more than there is. The
    // line is at least that long, having passed the check above.
    line.remove_prefix(std::min(at, pattern.size()));
    // At the top of each round the pattern still has its place at this position, while the line
    // already begins with the text that fills it.
    while (at != std::string_view::npos) {
        pattern.remove_prefix(at + place.size());
        at = pattern.find(place);
        // What stands between this place and the next, or after the last one. It is empty when the
        // pattern ends in a place, as "cannot be read: {}" does; rfind then answers the end of the
        // line, and the place takes all that is left.
        const std::string_view literal = pattern.substr(0, at);
        // The last place runs to the literal that ends the line; the others to the next literal.
        const std::size_t end = at == std::string_view::npos ? line.rfind(literal) : line.find(literal);
        // The last literal must close the line, not just occur in it. Searching for it from the
        // back lets the part contain the literal itself: for a photo named a"b the rest of the
        // line is a"b", the last quote is at 3, 3 + 1 is the length 4, and the part is a"b. From
        // the front, the quote at 1 would be found and the line refused.
        if (end == std::string_view::npos ||
            (at == std::string_view::npos && end + literal.size() != line.size()))
            return std::nullopt;
        // For "45.2 megapixels (8000 x 5650), more than the 40.0 a photo may have" the rounds take
        // 45.2, 8000, 5650 and 40.0. Each part is copied into its own string, so the result does
        // not depend on the line it was cut from.
        filled.emplace_back(line.substr(0, end));
        line.remove_prefix(end + literal.size());
    }
    // Matters for a pattern without places: the check at the top shows only that the line starts
    // with it, so a line that goes on after those words is refused here. With places, the last one
    // has already used up the line.
    if (!line.empty()) return std::nullopt;
    // Empty for a pattern without places, which is still a match; only nullopt means another form.
    return filled;
}

// Sets the parts into the places from left to right. Only the pattern is searched, and it is cut
// off behind each place, so a part that itself contains {}, as a photo's name may, is copied as it
// stands and not filled again.
std::string fillPlaces(std::string_view pattern, const std::vector<std::string>& filled) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t at = pattern.find(place); at != std::string_view::npos; at = pattern.find(place)) {
        out += pattern.substr(0, at);
        // Places beyond the last part stay empty, and parts beyond the last place are dropped.
        // Neither raises an error, so a translation with the wrong number of places shows only in
        // the finished line.
        if (next < filled.size()) out += filled[next++];
        pattern.remove_prefix(at + place.size());
    }
    return out + std::string(pattern);
}

} // namespace

// Looks the text up whole: "Sound" gives "Ton" for German and stays "Sound" for English. A text in
// none of the tables comes back as it was given, and places in a reason pattern stay unfilled.
std::string grownUpText(std::string_view english, const std::string& language) {
    const Text* text = find(english);
    const char* words = text ? translation(*text, language) : nullptr;
    // Only the chosen side is made into a string, so a null pointer never reaches std::string.
    return words ? words : std::string(english);
}

// Translates a whole reason, numbers and names included: "the PNG header is damaged" fits "the {}
// header is damaged" with the part PNG, and the Dutch pattern makes it "de PNG-header is
// beschadigd". The parts are carried over as they are, so a decimal point stays a point and an
// error message set into a place keeps its own language. The line should hold the reason alone, as
// the patterns cover it from its first letter to its last.
std::string grownUpLine(const std::string& english, const std::string& language) {
    for (const Text& text : reasonTexts) {
        // Patterns are tried in table order and the first that fits decides, so where two could
        // fit the same line, the narrower one belongs before the wider.
        const auto filled = placesOf(text.english, english);
        if (!filled) continue;
        const char* words = translation(text, language);
        // Once a pattern fits, the search ends, translated or not. English comes this way too: it
        // has no column and gets its line back unchanged.
        return words ? fillPlaces(words, *filled) : english;
    }
    // A reason that fits no pattern is still shown, in its English words.
    return english;
}

// The English patterns with their places unfilled, in table order. As find compares raw patterns,
// the list can go straight into missingGrownUpTexts to check that the reasons are translated.
const std::vector<std::string>& photoSkipReasons() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid; the language lets only one thread build it.
    static const std::vector<std::string> reasons = [] {
        std::vector<std::string> all;
        for (const Text& t : reasonTexts) all.emplace_back(t.english);
        return all;
    }();
    return reasons;
}

// Gives one entry for each text and language without words, in the form "fi: Sound", ordered by
// the texts given and then by language; an empty result means nothing is lacking. It asks only
// whether words are there: a translation equal to the English, as the German "System" is, counts
// as written, and the number of places is not compared.
std::vector<std::string> missingGrownUpTexts(const std::vector<std::string>& englishTexts) {
    std::vector<std::string> missing;
    const auto& languages = spokenLanguages();
    for (const std::string& english : englishTexts) {
        // Null for a text in none of the tables, which is then reported for every language but
        // English.
        const Text* text = find(english);
        // Starts after English, whose words are the keys. The list must hold at least that one
        // entry, since stepping past the beginning of an empty one is undefined.
        for (auto language = languages.begin() + 1; language != languages.end(); ++language)
            if (!text || !translation(*text, *language)) missing.push_back(*language + ": " + english);
    }
    return missing;
}

} // namespace pap
