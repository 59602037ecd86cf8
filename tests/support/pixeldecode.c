/* Reads a pixel array the way a display's firmware would, from the C text
   alone: built with the array's source file (-DARRAY_SOURCE='"img.c"', the
   array named img), it writes what the display shows as a PAM picture
   (RGB_ALPHA) to standard output, or with the argument "raw" the data
   decompressed. Written from the README's description of the formats and
   the constants, not from the engine's code: a format's name lists its
   channels from the most significant bit of the pixel word, with their
   bits ("argb8888", "rgb332"), and the word lies in memory as IMG_BIG_ENDIAN
   says. */
#include <lz4.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include ARRAY_SOURCE

#ifndef IMG_RLE_UNIT
#define IMG_RLE_UNIT 1
#endif

/* The README's decoder. */
static size_t rle_decode(const uint8_t *in, size_t n, uint8_t *out, size_t unit)
{
    size_t i = 0, o = 0;
    while (i < n) {
        unsigned c = in[i++], count = c < 128 ? c + 1 : c - 126;
        for (unsigned k = 0; k < count; k++, o += unit)
            memcpy(out + o, in + i + (c < 128 ? k * unit : 0), unit);
        i += (c < 128 ? count : 1) * unit;
    }
    return o;
}

struct word_format {
    /* For each of 'r', 'g', 'b', 'a' (and 'x'): its shift and bits. */
    int shift[128];
    int bits[128];
    int total;
};

/* "argb8888": letters, then a digit for each. */
static int parse_word_format(const char *name, struct word_format *format)
{
    size_t letters = 0, i;
    memset(format, 0, sizeof *format);
    while (name[letters] >= 'a' && name[letters] <= 'z')
        letters++;
    if (strlen(name) < 2 * letters)
        return 0;
    for (i = 0; i < letters; i++)
        format->total += name[letters + i] - '0';
    {
        int shift = format->total;
        for (i = 0; i < letters; i++) {
            int bits = name[letters + i] - '0';
            shift -= bits;
            format->shift[(int)name[i]] = shift;
            format->bits[(int)name[i]] = bits;
        }
    }
    return 1;
}

/* Repeats the bits of value until there are 8 of them. */
static unsigned widen(unsigned value, int bits)
{
    unsigned out = 0;
    int filled = 0;
    if (bits == 0)
        return 255;
    while (filled < 8) {
        out = (out << bits) | value;
        filled += bits;
    }
    return (out >> (filled - 8)) & 255;
}

static uint32_t read_word(const uint8_t *p, int bytes)
{
    uint32_t word = 0;
    int i;
    for (i = 0; i < bytes; i++) {
#if defined(IMG_BIG_ENDIAN) && IMG_BIG_ENDIAN
        word = (word << 8) | p[i];
#else
        word |= (uint32_t)p[i] << (8 * i);
#endif
    }
    return word;
}

static void show_word(const struct word_format *format, uint32_t word, unsigned char rgba[4])
{
    const char channels[4] = {'r', 'g', 'b', 'a'};
    int i;
    for (i = 0; i < 4; i++) {
        int c = channels[i], bits = format->bits[c];
        rgba[i] = (unsigned char)widen(bits ? (word >> format->shift[c]) & ((1u << bits) - 1) : 0, bits);
    }
}

/* The value of a pixel of fewer than 8 bits. */
static unsigned small_value(const uint8_t *data, int x, int y, int bits)
{
#ifdef IMG_PAGES
    unsigned byte = data[(size_t)(y / 8) * IMG_STRIDE + (size_t)x];
    int shift = IMG_LSB_FIRST ? y % 8 : 7 - y % 8;
    (void)bits;
    return (byte >> shift) & 1;
#elif defined(IMG_LSB_FIRST)
    size_t bit = (size_t)x * (size_t)bits;
    unsigned byte = data[(size_t)y * IMG_STRIDE + bit / 8];
    int shift = IMG_LSB_FIRST ? (int)(bit % 8) : 8 - bits - (int)(bit % 8);
    return (byte >> shift) & ((1u << bits) - 1);
#else
    (void)data, (void)x, (void)y, (void)bits;
    return 0;
#endif
}

int main(int argc, char **argv)
{
    const uint8_t *stored = (const uint8_t *)img;
    const char *format = IMG_FORMAT;
    const int bits = IMG_BITS_PER_PIXEL;
    uint8_t *data = NULL;
    size_t size = IMG_SIZE;
    int x, y;

#ifdef IMG_COMPRESSION
    size = IMG_DECOMPRESSED_SIZE;
    data = malloc(size + 1);
    if (strcmp(IMG_COMPRESSION, "lz4") == 0) {
        if (LZ4_decompress_safe((const char *)stored, (char *)data, IMG_SIZE, (int)size) != (int)size)
            return 3;
    } else if (rle_decode(stored, IMG_SIZE, data, IMG_RLE_UNIT) != size) {
        return 3;
    }
#else
    (void)rle_decode;
    data = malloc(size + 1);
    memcpy(data, stored, size);
#endif

    if (argc > 1 && strcmp(argv[1], "raw") == 0) {
        fwrite(data, 1, size, stdout);
        return 0;
    }

    printf("P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", IMG_WIDTH, IMG_HEIGHT);
    for (y = 0; y < IMG_HEIGHT; y++) {
        for (x = 0; x < IMG_WIDTH; x++) {
            unsigned char rgba[4] = {0, 0, 0, 255};
            struct word_format words;
            if (strncmp(format, "grey", 4) == 0) {
                unsigned value = bits == 8 ? data[(size_t)y * IMG_STRIDE + x] : small_value(data, x, y, bits);
                rgba[0] = rgba[1] = rgba[2] = (unsigned char)widen(value, bits);
            } else if (strncmp(format, "alpha", 5) == 0) {
                unsigned value = bits == 8 ? data[(size_t)y * IMG_STRIDE + x] : small_value(data, x, y, bits);
                rgba[3] = (unsigned char)widen(value, bits);
            } else if (strncmp(format, "indexed", 7) == 0) {
#ifdef IMG_PALETTE_FORMAT
                unsigned index = bits == 8 ? data[(size_t)y * IMG_STRIDE + x] : small_value(data, x, y, bits);
                if (index >= IMG_PALETTE_ENTRIES || !parse_word_format(IMG_PALETTE_FORMAT, &words))
                    return 4;
                show_word(&words, read_word(img_palette + index * (words.total / 8), words.total / 8), rgba);
#endif
            } else if (strcmp(format, "rgb565a8") == 0) {
                parse_word_format("rgb565", &words);
                show_word(&words, read_word(data + (size_t)y * IMG_STRIDE + (size_t)x * 2, 2), rgba);
#ifdef IMG_ALPHA_OFFSET
                rgba[3] = data[IMG_ALPHA_OFFSET + (size_t)y * IMG_ALPHA_STRIDE + (size_t)x];
#endif
            } else {
                int bytes;
                if (!parse_word_format(format, &words))
                    return 4;
                bytes = words.total / 8;
                show_word(&words, read_word(data + (size_t)y * IMG_STRIDE + (size_t)x * bytes, bytes), rgba);
            }
            fwrite(rgba, 1, 4, stdout);
        }
    }
    free(data);
    return 0;
}
