/* The batch generator's inner loop as plain C, the fastest the machine goes at this
 * work: the same word-file rules (CR LF, LF and CR end a line, a UTF-8 byte-order mark
 * is dropped, an empty file is one empty line), the same random numbers (SplitMix64
 * fills xoshiro256**'s state from the seed; a draw is the top 53 bits times 2^-53; the
 * line is floor(draw * n)), one draw per file per sentence in the files' order, a blank
 * before every pick, the sentence trimmed of blanks at both ends, rows ending CR LF.
 * For a seed it writes what `wordloom-generate --seed SEED -n COUNT FILE...` writes.
 *
 * Usage: generate_reference SEED COUNT FILE...   (rows to standard output)
 */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef struct {
    char* text;        /* the file's bytes */
    uint32_t* starts;  /* lines + 1 entries: line i is text[starts[i]] .. up to its end */
    uint32_t* ends;
    uint64_t lines;
    double size;
} WordFile;

static void die(const char* what, const char* name)
{
    fprintf(stderr, "generate_reference: %s: %s\n", what, name);
    exit(1);
}

static void load(const char* path, WordFile* file)
{
    FILE* in = fopen(path, "rb");
    if (!in)
        die("cannot open", path);
    size_t capacity = 1 << 20, size = 0;
    char* text = malloc(capacity);
    for (size_t got; (got = fread(text + size, 1, capacity - size, in)) > 0;) {
        size += got;
        if (size == capacity)
            text = realloc(text, capacity *= 2);
        if (!text)
            die("out of memory", path);
    }
    fclose(in);
    if (size >= 4294967295u)
        die("too large", path);
    size_t at = size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    uint64_t count = 0;
    for (size_t i = at; i < size; ++i)
        count += text[i] == '\n' || text[i] == '\r';
    file->starts = malloc((count + 1) * sizeof *file->starts);
    file->ends = malloc((count + 1) * sizeof *file->ends);
    uint64_t lines = 0;
    size_t begin = at;
    for (size_t i = at; i < size; ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        file->starts[lines] = (uint32_t)begin;
        file->ends[lines++] = (uint32_t)i;
        if (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n')
            ++i;
        begin = i + 1;
    }
    if (begin < size || lines == 0) {
        file->starts[lines] = (uint32_t)begin;
        file->ends[lines++] = (uint32_t)size;
    }
    file->text = text;
    file->lines = lines;
    file->size = (double)lines;
}

static uint64_t s[4];

static uint64_t rotl(uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

static uint64_t next(void)
{
    const uint64_t result = rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

static char buffer[1 << 20];
static size_t used;

static void flush(void)
{
    for (size_t done = 0; done < used;) {
        const ssize_t put = write(1, buffer + done, used - done);
        if (put <= 0)
            die("cannot write", "standard output");
        done += (size_t)put;
    }
    used = 0;
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: generate_reference SEED COUNT FILE...\n");
        return 2;
    }
    uint64_t x = strtoull(argv[1], NULL, 0);
    for (int i = 0; i < 4; ++i) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        s[i] = z ^ (z >> 31);
    }
    const uint64_t count = strtoull(argv[2], NULL, 10);
    const int files = argc - 3;
    WordFile* file = calloc((size_t)files, sizeof *file);
    size_t longest = 0;
    for (int f = 0; f < files; ++f) {
        load(argv[3 + f], &file[f]);
        size_t most = 0;
        for (uint64_t i = 0; i < file[f].lines; ++i)
            if (file[f].ends[i] - file[f].starts[i] > most)
                most = file[f].ends[i] - file[f].starts[i];
        longest += most + 1;
    }
    if (longest + 2 > sizeof buffer)
        die("lines too long", "for the buffer");

    for (uint64_t n = 0; n < count; ++n) {
        if (sizeof buffer - used < longest + 2)
            flush();
        char* const sentence = buffer + used;
        char* p = sentence;
        for (int f = 0; f < files; ++f) {
            const double draw = (double)(next() >> 11) * 0x1.0p-53;
            uint64_t k = (uint64_t)floor(draw * file[f].size);
            if (k >= file[f].lines)
                k = file[f].lines - 1;
            const uint32_t begin = file[f].starts[k], length = file[f].ends[k] - begin;
            if (f > 0)
                *p++ = ' ';
            memcpy(p, file[f].text + begin, length);
            p += length;
        }
        char* start = sentence;
        while (start < p && *start == ' ')
            ++start;
        while (p > start && p[-1] == ' ')
            --p;
        if (start > sentence) {
            memmove(sentence, start, (size_t)(p - start));
            p -= start - sentence;
        }
        *p++ = '\r';
        *p++ = '\n';
        used = (size_t)(p - buffer);
    }
    flush();
    return 0;
}
