# SPDX-License-Identifier: MIT
# Word lists for the benchmarks, the same bytes every run. Sourced by bench/*.sh.

# Words of seven hex digits and a LF: 8 bytes a line.
words() {  # words LINES SEED
    awk -v n="$1" -v s="$2" 'BEGIN { for (i = 0; i < n; i++)
        printf "%07x\n", (i * 2654435761 + s * 40503) % 268435456 }'
}

# Words of 3 to 9 lower-case letters, one a line.
letters() {  # letters LINES SEED
    awk -v n="$1" -v seed="$2" 'BEGIN { srand(seed); for (i = 0; i < n; i++) { w = "";
        len = 3 + int(rand() * 7); for (c = 0; c < len; c++) w = w sprintf("%c", 97 + int(rand() * 26));
        print w } }'
}
