/* The check of the static giflib for MinGW-w64: an animation of two
 * frames is encoded in memory as the plot's is (a colour table from
 * GifQuantizeBuffer over more colours than it holds, the looping
 * extension, a graphics control block with a delay and a transparent
 * entry on the second frame) and read back from memory by DGifSlurp; every
 * pixel of the first frame must come back with the entry written, the
 * second frame's rectangle and delay as written, and the loop there. Prints
 * "ok" and the file's size, or what differs, and exits 1. */
#include <gif_lib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define WIDTH 64
#define HEIGHT 32

struct buffer {
  GifByteType* bytes;
  int size, capacity, read;
};

static int write_bytes(GifFileType* gif, const GifByteType* bytes, int length) {
  struct buffer* out = gif->UserData;
  if (out->size + length > out->capacity) {
    out->capacity = 2 * (out->size + length);
    out->bytes = realloc(out->bytes, (size_t)out->capacity);
    if (out->bytes == NULL) return 0;
  }
  memcpy(out->bytes + out->size, bytes, (size_t)length);
  out->size += length;
  return length;
}

static int read_bytes(GifFileType* gif, GifByteType* bytes, int length) {
  struct buffer* in = gif->UserData;
  if (length > in->size - in->read) length = in->size - in->read;
  memcpy(bytes, in->bytes + in->read, (size_t)length);
  in->read += length;
  return length;
}

static int fail(const char* what, int error) {
  printf("%s: %s\n", what, GifErrorString(error));
  return 1;
}

int main(void) {
  static GifByteType red[WIDTH * HEIGHT], green[WIDTH * HEIGHT], blue[WIDTH * HEIGHT];
  static GifByteType indexes[WIDTH * HEIGHT];
  GifColorType colours[256];
  int size = 255, error = 0, x, y;
  struct buffer buffer = {NULL, 0, 0, 0};
  /* 2048 colours, more than the table holds. */
  for (y = 0; y < HEIGHT; ++y)
    for (x = 0; x < WIDTH; ++x) {
      red[y * WIDTH + x] = (GifByteType)(x * 4);
      green[y * WIDTH + x] = (GifByteType)(y * 8);
      blue[y * WIDTH + x] = (GifByteType)(255 - x * 2);
    }
  memset(colours, 0, sizeof colours);
  if (GifQuantizeBuffer(WIDTH, HEIGHT, &size, red, green, blue, indexes, colours) != GIF_OK)
    return fail("GifQuantizeBuffer", D_GIF_ERR_NOT_ENOUGH_MEM);
  if (size < 2 || size > 255) {
    printf("GifQuantizeBuffer made %d colours of 255\n", size);
    return 1;
  }

  GifFileType* gif = EGifOpen(&buffer, write_bytes, &error);
  if (gif == NULL) return fail("EGifOpen", error);
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(256, colours);
  static const GifByteType forever[3] = {1, 0, 0};
  GraphicsControlBlock control = {DISPOSE_DO_NOT, false, 7, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  GifByteType patch[4] = {255, 3, 3, 255};
  int ok = map != NULL && EGifPutScreenDesc(gif, WIDTH, HEIGHT, 8, 0, map) == GIF_OK &&
           EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, forever) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
  EGifGCBToExtension(&control, extension);
  ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
       EGifPutImageDesc(gif, 0, 0, WIDTH, HEIGHT, false, NULL) == GIF_OK;
  for (y = 0; ok && y < HEIGHT; ++y) ok = EGifPutLine(gif, indexes + y * WIDTH, WIDTH) == GIF_OK;
  control.DelayTime = 200;
  control.TransparentColor = 255;
  EGifGCBToExtension(&control, extension);
  ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
       EGifPutImageDesc(gif, 5, 6, 2, 2, false, NULL) == GIF_OK &&
       EGifPutLine(gif, patch, 4) == GIF_OK;
  if (!ok) return fail("encoding", gif->Error);
  if (EGifCloseFile(gif, &error) != GIF_OK) return fail("EGifCloseFile", error);
  GifFreeMapObject(map);

  gif = DGifOpen(&buffer, read_bytes, &error);
  if (gif == NULL) return fail("DGifOpen", error);
  if (DGifSlurp(gif) != GIF_OK) return fail("DGifSlurp", gif->Error);
  if (gif->SWidth != WIDTH || gif->SHeight != HEIGHT || gif->ImageCount != 2) {
    printf("read %dx%d with %d images\n", gif->SWidth, gif->SHeight, gif->ImageCount);
    return 1;
  }
  if (memcmp(gif->SavedImages[0].RasterBits, indexes, sizeof indexes) != 0) {
    printf("the first frame's entries differ\n");
    return 1;
  }
  const ExtensionBlock* loop = gif->SavedImages[0].ExtensionBlocks;
  if (gif->SavedImages[0].ExtensionBlockCount < 3 || loop[0].ByteCount != 11 ||
      memcmp(loop[0].Bytes, "NETSCAPE2.0", 11) != 0 || loop[1].ByteCount != 3 ||
      memcmp(loop[1].Bytes, forever, 3) != 0) {
    printf("no looping extension before the first frame\n");
    return 1;
  }
  GraphicsControlBlock second;
  const GifImageDesc* desc = &gif->SavedImages[1].ImageDesc;
  if (DGifSavedExtensionToGCB(gif, 1, &second) != GIF_OK || second.DelayTime != 200 ||
      second.TransparentColor != 255 || desc->Left != 5 || desc->Top != 6 || desc->Width != 2 ||
      memcmp(gif->SavedImages[1].RasterBits, patch, 4) != 0) {
    printf("the second frame is not as written\n");
    return 1;
  }
  DGifCloseFile(gif, &error);
  printf("ok: %d colours, %d bytes\n", size, buffer.size);
  free(buffer.bytes);
  return 0;
}
