# Every icon the client ships is drawn from one source image: the hicolor
# theme sizes the desktop shows in its launcher, and the raw 32 x 32 RGBA
# pixels compiled in as the window icon.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(IMAGEMAGICK_CONVERT convert REQUIRED)

set(LUMORA_ICON_SOURCE ${CMAKE_SOURCE_DIR}/config/icons/lumora.svg)
set(LUMORA_ICON_DIR ${GENERATED_DIR}/icons)
set(LUMORA_ICON_SIZES 32 128 256)

set(LUMORA_ICON_PNGS)
foreach(size ${LUMORA_ICON_SIZES})
  set(png ${LUMORA_ICON_DIR}/${size}x${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMORA_ICON_DIR}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${LUMORA_ICON_SOURCE}
    DEPENDS ${LUMORA_ICON_SOURCE}
    COMMENT "Drawing the ${size} px icon")
  list(APPEND LUMORA_ICON_PNGS ${png})
endforeach()

# Straight (not premultiplied) alpha, rows top to bottom: what the window
# icon's pixel buffer expects.
set(LUMORA_WINDOW_ICON_RGBA ${LUMORA_ICON_DIR}/32x32.rgba)
add_custom_command(OUTPUT ${LUMORA_WINDOW_ICON_RGBA}
  COMMAND ${IMAGEMAGICK_CONVERT} ${LUMORA_ICON_DIR}/32x32.png -depth 8 RGBA:${LUMORA_WINDOW_ICON_RGBA}
  DEPENDS ${LUMORA_ICON_DIR}/32x32.png
  COMMENT "Taking the window icon's pixels")
add_custom_target(lumora_icons ALL DEPENDS ${LUMORA_ICON_PNGS} ${LUMORA_WINDOW_ICON_RGBA})
