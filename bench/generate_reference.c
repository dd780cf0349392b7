// SPDX-License-Identifier: MIT
/* The batch generator's inner loop as plain C, the fastest the machine goes at this
 * work: the same word-file rules (CR LF, LF and CR end a line, a UTF-8 byte-order mark
 * is dropped, an empty file is one empty line), the same random numbers (SplitMix64
 * fills xoshiro256**'s state; sentence i draws from the stream of block i / 65536,
 * whose state SplitMix64 fills from SEED xor f(block), f being SplitMix64's output
 * function without the step (f(0) = 0: block 0 is the seed's own stream); a draw is the top 53 bits
 * times 2^-53; the line is floor(draw * n)), one draw per file per sentence in the files' order, a
 * blank before every pick, the sentence trimmed of blanks at both ends, rows ending CR LF. For a
 * seed it writes what `wordloom-generate --seed SEED -n COUNT FILE...` writes.
 *
 * Usage: generate_reference SEED COUNT FILE...   (rows to standard output)
 */
#include <fcntl.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

typedef struct {
    const char* text; /* the file's bytes, mapped */
    size_t size;
    uint32_t* starts; /* where each line begins; one entry more, just past the last line's end */
    uint64_t lines;
    double count;
} WordFile;

static void die(const char* what, const char* name)
{
    fprintf(stderr, "generate_reference: %s: %s\n", what, name);
    exit(1);
}

static void load(const char* path, WordFile* file)
{
    const int fd = open(path, O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0)
        die("cannot open", path);
    const size_t size = (size_t)st.st_size;
    if (size >= 4294967295u)
        die("too large", path);
    const char* text = "";
    if (size > 0) {
        text = mmap(NULL, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text == MAP_FAILED)
            die("cannot map", path);
    }
    close(fd);
    const size_t first = size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    uint64_t ends = 0;
    for (size_t i = first; i < size; ++i)
        ends += text[i] == '\n' || (text[i] == '\r' && (i + 1 == size || text[i + 1] != '\n'));
    const int open_end = size == first || (text[size - 1] != '\n' && text[size - 1] != '\r');
    const uint64_t lines = ends + (uint64_t)open_end;
    uint32_t* starts = malloc((lines + 1) * sizeof *starts);
    if (!starts)
        die("out of memory", path);
    uint64_t line = 0;
    starts[line++] = (uint32_t)first;
    for (size_t i = first; i < size; ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == size || text[i + 1] != '\n')))
            starts[line++] = (uint32_t)(i + 1);
    if (open_end)
        starts[line] = (uint32_t)(size + 1); /* as if a line end followed */
    file->text = text;
    file->size = size;
    file->starts = starts;
    file->lines = lines;
    file->count = (double)lines;
}

/* The bytes of line k: from its start to its line end (LF, CR, or CR LF). */
static const char* line_of(const WordFile* file, uint64_t k, uint32_t* length)
{
    const uint32_t begin = file->starts[k];
    uint32_t end = file->starts[k + 1] - 1; /* the line end's last byte, or the file's end */
    if (end < file->size && file->text[end] == '\n' && end > begin && file->text[end - 1] == '\r')
        --end;
    *length = end - begin;
    return file->text + begin;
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

static uint64_t finish(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

static void seed_block(uint64_t seed, uint64_t block)
{
    uint64_t x = seed ^ finish(block);
    for (int i = 0; i < 4; ++i)
        s[i] = finish(x += 0x9E3779B97F4A7C15ULL);
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: generate_reference SEED COUNT FILE...\n");
        return 2;
    }
    const uint64_t seed = strtoull(argv[1], NULL, 0);
    const uint64_t count = strtoull(argv[2], NULL, 10);
    const int files = argc - 3;
    WordFile* file = calloc((size_t)files, sizeof *file);
    size_t longest = 0;
    for (int f = 0; f < files; ++f) {
        load(argv[3 + f], &file[f]);
        uint32_t most = 0, length;
        for (uint64_t i = 0; i < file[f].lines; ++i)
            if (line_of(&file[f], i, &length), length > most)
                most = length;
        longest += most + 1;
    }
    if (longest + 2 > sizeof buffer)
        die("lines too long", "for the buffer");

    for (uint64_t n = 0; n < count; ++n) {
        if (n % 65536 == 0)
            seed_block(seed, n / 65536);
        if (sizeof buffer - used < longest + 2)
            flush();
        char* const sentence = buffer + used;
        char* p = sentence;
        for (int f = 0; f < files; ++f) {
            const double draw = (double)(next() >> 11) * 0x1.0p-53;
            uint64_t k = (uint64_t)floor(draw * file[f].count);
            if (k >= file[f].lines)
                k = file[f].lines - 1;
            uint32_t length;
            const char* line = line_of(&file[f], k, &length);
            if (f > 0)
                *p++ = ' ';
            memcpy(p, line, length);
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
