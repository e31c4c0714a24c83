/*
 * Draws a cached image through a transform. When image pixels fall one to one on device pixels at
 * a power-of-two scale, it hands the renderer only the part of the image the clip can reach. In
 * every other case it draws the whole image, as drawImageTransformed does.
 */
#include "ui/faceplate/ImagePart.h"

#include <cmath>

namespace qn01
{
bool isExactPixelScale(float scale)
{
    int exponent = 0;
    // frexp returns a mantissa in [0.5, 1), and it is exactly 0.5 only for powers of two. For
    // example, 2 gives 0.5 with exponent 2, while 1.5 gives 0.75.
    return std::isfinite(scale) && scale > 0.0f && std::frexp(scale, &exponent) == 0.5f;
}

void drawImagePart(juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& imageToUser)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // This needs no rotation or shear, and each axis scale times the device scale must be exactly
    // 1. At device scale 2, for example, mat00 and mat11 must both be 0.5.
    const bool oneToOne = isExactPixelScale(scale) && imageToUser.mat01 == 0.0f && imageToUser.mat10 == 0.0f
                          && imageToUser.mat00 * scale == 1.0f && imageToUser.mat11 * scale == 1.0f;
    if (! oneToOne || ! image.isValid())
    {
        g.drawImageTransformed(image, imageToUser);
        return;
    }
    // The clip's bounds in image pixels, with a pixel to spare on every side.
    const auto reach = g.getClipBounds()
                           .toFloat()
                           .transformedBy(imageToUser.inverted())
                           .expanded(1.0f)
                           .getSmallestIntegerContainer()
                           .getIntersection(image.getBounds());
    if (reach.isEmpty())
        return;
    // When the clip can reach the whole image, cropping gains nothing, so the original image is
    // drawn.
    if (reach == image.getBounds())
    {
        g.drawImageTransformed(image, imageToUser);
        return;
    }
    // The crop's top-left is moved back to where it sat in the image before imageToUser applies.
    g.drawImageTransformed(
        image.getClippedImage(reach),
        juce::AffineTransform::translation(static_cast<float>(reach.getX()), static_cast<float>(reach.getY()))
            .followedBy(imageToUser));
}
} // namespace qn01
